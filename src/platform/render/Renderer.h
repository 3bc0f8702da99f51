// Turns a branch of the scene into batches of triangles for a back end.
#pragma once

#include <unordered_set>

#include "platform/render/DrawList.h"
#include "platform/render/TextureCache.h"

namespace Kavro {

class Renderer final : Painter {
public:
    // What to do with a frame that would put the same pixels on the screen as the last one sent.
    enum class Repeats { Sent, Skipped };

    explicit Renderer(RenderBackend& backend, Repeats repeats = Repeats::Sent)
        : _backend(backend), _textures(backend), _repeats(repeats) {}

    // Whether the frame reached the back end.
    bool Draw(const Node& branch, bool withBackground = true);
    // Whether what the screen shows has lately changed only on the ambient beat, while the player leaves the game
    // alone: a frame between beats that follows one that showed nothing new would show nothing new either.
    bool ChangesOnlyOnBeat() const;
    // Whether a picture from a file has a texture now, at any detail: for those that come and go with what is seen.
    bool HasTexture(const Sprite& sprite) const;
    // The next frame is sent, whatever it shows, and made without the layer: for when the screen, or the graphics
    // driver, has lost what was on it.
    void SendNextFrame() {
        _last.reset();
        _held.reset();
        _previous.reset();
        _layer.reset();
        _alike = 0;
        _scratch.isDrawn = false;
    }

private:
    void Triangles(const Sprite& sprite, std::span<const Vertex> vertices) override;
    void Quad(const Sprite& sprite, const Rect& rect, const Rect& uv, Color color) override;
    void StretchedQuad(const Sprite& sprite, const Rect& rect, const Rect& uv, float pixelsPerUnit) override;
    float PixelsPerUnit() const override;
    bool IsOffScreen(const Rect& rect) const;

    void DrawPass(const DrawList& list, Color background, bool waitsForSprites);
    // Whether the frame need not be sent: it shows what the screen shows, or it is held back until the next beat.
    bool ShowsNothingNew(Color background);
    void Send(Color background);
    bool CoversScreen(std::span<const Vertex> projected) const;
    void TrimToContent();
    // Fractions of a quad's two sides.
    struct Piece {
        Vec2 low{0}, high{1};
    };
    std::vector<Piece> CutIntoRows(const Piece& content, Vec2 uvOrigin, Vec2 reach, float quadPixels) const;
    // The group of the item, when it fades with others next to it in the list.
    static const Node* GroupOf(const DrawList& list, size_t item);
    void BeginGroup(const Node* group, float alpha);
    void EndGroup();
    bool TakeScratch(Vec2 size);
    void KeepScratch();
    void DrawScratch();
    void AddClipped(std::span<const Vertex> polygon, const DrawList::Clip* clip);
    void Add(const Vertex& vertex);
    void Flush();

    RenderBackend& _backend;
    TextureCache _textures;
    Repeats _repeats;
    bool _sent = false;

    bool _waitsForSprites = false, _metNewSprite = false;
    // Of the pictures that the first pass met without a texture at the detail it draws them at, the bytes that their
    // textures will take, and those to be decoded once there is room for them, each at the first detail met.
    std::unordered_set<const SpriteData*> _newSpriteData;
    int64_t _coming = 0;
    std::vector<std::pair<Sprite, float>> _waitingForRoom;
    // How long the last frame took to draw.
    std::chrono::steady_clock::duration _drawing{};
    int _sceneLoads = 0;
    Camera::Projection _lens;
    const DrawList::Item* _item = nullptr;
    Affine _toScreen;
    Color _tint;
    TextureCache::Region _region;

    // A pass is handed to the back end only when it is over, so that writing a new texture never has to wait for
    // triangles of the same frame that are queued already.
    struct Batch {
        Texture* texture;
        size_t end;
    };
    Texture* _batchTexture = nullptr;
    std::vector<ScreenVertex> _vertices;
    std::vector<Batch> _batches;
    // The first batch that is not hidden under an opaque picture that fills the screen.
    size_t _firstSeen = 0;
    std::vector<Vertex> _projected;
    // Of the piece of a quad on the ground being drawn, the part of its picture.
    std::optional<Rect> _groundPiece;
    // The finest detail that the triangles being drawn ask for, screen pixels to a reference pixel.
    float _mostDetail = std::numeric_limits<float>::infinity();
    float _screenHeight = 0;

    // The batches of the pictures that lie on the ground ahead of everything else.
    size_t _groundBatches = 0;
    bool _isOnGround = false;

    // What a frame, or the start of one, consisted of.
    struct SentFrame {
        Vec2 size;
        Bitmap::Pixel background;
        std::vector<ScreenVertex> vertices;
        std::vector<Batch> batches;
        // Of each batch's texture.
        std::vector<int64_t> stamps;

        bool operator==(const SentFrame& other) const;
    };
    SentFrame Sent(Color background, size_t firstBatch, size_t endBatch) const;
    static size_t SteadyVertices(const SentFrame& a, const SentFrame& b);
    static SentFrame Prefix(const SentFrame& frame, size_t vertices);
    // The pixels that the triangles of these vertices of the frame cover.
    double Pixels(size_t from, size_t to) const;
    void DrawVertices(size_t from, size_t to);
    std::optional<SentFrame> _last;
    std::optional<SentFrame> _held;
    double _heldSince = 0;
    double _lastChangeBetweenBeats = -1e9;
    double _lastSentBetweenBeats = -1e9;
    bool _isNewScene = false;
    // The last frame that started on the ground, and the start of one that the back end keeps as its layer.
    std::optional<SentFrame> _previous, _layer;
    // A layer is as large as the screen: a second after the last frame that started from it, as in a level, which has
    // no ground, the back end lets go of it. The time of that frame; none once the layer is let go of.
    static constexpr double LayerKeptSeconds = 1;
    std::optional<double> _layerUsed;
    // How many leading vertices have been drawn alike in every frame since then.
    size_t _alike = 0;
    double _alikeSince = 0;

    // A group that fades is drawn whole into a scratch picture of its bounds, and that is laid on the frame at the
    // group's alpha, so that where its pictures overlap they show as they do unfaded. There is one scratch, for the
    // first group of a frame; it keeps its stamp, and is not drawn again, while what it holds stays alike. Its texture
    // is `capacity` pixels, at least the size of what it holds, from the top left, and made again only to grow, in
    // steps of `ScratchStep`; a second after the last group used it, it is let go of.
    static constexpr float ScratchStep = 64;
    static constexpr double ScratchKeptSeconds = 1;
    struct Scratch {
        std::unique_ptr<Texture> texture;
        Vec2 capacity{0};
        SentFrame content;
        double lastUsed = 0;
        bool isDrawn = false;
    };
    Scratch _scratch;
    bool _isScratchUsed = false;
    const Node* _group = nullptr;
    float _groupAlpha = 1;
    size_t _groupVertices = 0, _groupBatches = 0;
};

}  // namespace Kavro
