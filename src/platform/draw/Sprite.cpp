#include "platform/draw/Sprite.h"

#include <sched.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <ranges>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/base/Ascii.h"
#include "platform/base/Log.h"
#include "platform/base/Reset.h"
#include "platform/draw/SpriteAtlas.h"
#include "platform/draw/SpriteData.h"
#include "platform/storage/Resources.h"
#include "platform/templates/TemplateElement.h"

namespace Kavro {
namespace {

// Hit tests keep a grid of this many samples to a side, which is finer than a finger, and not the whole picture.
constexpr int CoarseSide = 128;

using Catalogue = std::unordered_map<std::string, std::shared_ptr<SpriteData>>;
// Where a picture's file was found when the catalogue was read.
using Origin = std::weak_ptr<ResourceSource>;

// Each line of an index is "atlas/name width height left top right bottom".
void ReadIndex(const std::string& file, Catalogue& into) {
    const std::string index = Resources::Read(file).value_or("");
    for (const std::string_view line : Ascii::Words(index, "\r\n")) {
        const std::string_view name = line.substr(0, line.find(' '));
        std::vector<float> numbers;
        if (!ParseAttribute(line.substr(name.size()), numbers) || numbers.size() != 6 || numbers[0] <= 0 ||
            numbers[1] <= 0) {
            Log::Error(fmt::format("{}: bad line \"{}\"", file, line));
            continue;
        }
        auto& sprite = into[Ascii::ToLower(name)] = std::make_shared<SpriteData>();
        sprite->name = name;
        sprite->size = {numbers[0], numbers[1]};
        sprite->borders = {numbers[2], numbers[3], numbers[4], numbers[5]};
        sprite->isFile = true;
    }
}

// A picture keeps its data, and with it its textures, across a mount that leaves its index line and its file where
// they were: screens built before the mount and after it then draw it from one texture, and it is decoded once.
void KeepUnchanged(Catalogue& sprites, Catalogue& before, std::unordered_map<const SpriteData*, Origin>& origins) {
    std::unordered_map<const SpriteData*, Origin> now;
    for (auto& [key, sprite] : sprites) {
        Origin origin = Resources::SourceOf("art/" + sprite->name + ".png");
        if (const auto old = before.find(key); old != before.end()) {
            const SpriteData& kept = *old->second;
            const auto was = origins.find(&kept);
            if (kept.name == sprite->name && kept.size == sprite->size && kept.borders == sprite->borders &&
                was != origins.end() && !was->second.owner_before(origin) && !origin.owner_before(was->second) &&
                !was->second.expired())
                sprite = old->second;
        }
        now.emplace(sprite.get(), std::move(origin));
    }
    origins = std::move(now);
}

const Catalogue& Sprites() {
    static Catalogue sprites;
    static std::unordered_map<const SpriteData*, Origin> origins;
    static int revision = -1;
    if (std::exchange(revision, Resources::Revision()) != Resources::Revision()) {
        Catalogue before = std::exchange(sprites, {});
        for (const std::string& file : Resources::List("art")) {
            if (file.ends_with("sprites.txt")) ReadIndex(file, sprites);
        }
        KeepUnchanged(sprites, before, origins);
    }
    return sprites;
}

// A band's rows halve into whole rows at every level up to the sixth.
constexpr int SmallerBandRows = 64;

// Halved as it is read, a band at a time, so that the whole picture is never in memory: none when the file cannot be
// read so, or is to be read whole.
std::optional<DecodedPicture> DecodePngSmaller(std::string_view bytes, const SpriteData::LevelFor& levelFor) {
    DecodedPicture picture;
    picture.isOpaque = true;
    const bool isRead = DecodePngInBands(
        bytes, SmallerBandRows,
        [&](int width, int height) {
            picture.level = std::clamp(levelFor(width, height), 0, 6);
            if (picture.level == 0) return false;
            picture.width = width;
            picture.height = height;
            for (int i = 0; i < picture.level; ++i) width = (width + 1) / 2, height = (height + 1) / 2;
            picture.bitmap = Bitmap(width, height);
            return true;
        },
        [&](int top, const Bitmap& band) {
            picture.isOpaque =
                picture.isOpaque && std::ranges::all_of(band.pixels, [](Bitmap::Pixel p) { return p.a == 255; });
            Bitmap smaller = Halved(band);
            for (int i = 1; i < picture.level; ++i) smaller = Halved(smaller);
            std::ranges::copy(smaller.pixels, &picture.bitmap.At(0, top >> picture.level));
        });
    if (!isRead) return std::nullopt;
    return picture;
}

DecodedPicture ReadPicture(const std::string& spriteName, const SpriteData::LevelFor& levelFor) {
    const std::string file = "art/" + spriteName + ".png";
    const std::string bytes = Resources::Read(file).value_or("");
    if (levelFor && bytes.starts_with("\x89PNG")) {
        if (std::optional<DecodedPicture> smaller = DecodePngSmaller(bytes, levelFor)) return std::move(*smaller);
    }
    DecodedPicture whole;
    if (std::optional<Bitmap> decoded = Bitmap::Decode(bytes)) {
        whole.bitmap = std::move(*decoded);
    } else {
        Log::Error(file + " is missing or damaged");
        whole.bitmap = Bitmap(1, 1);
    }
    whole.width = whole.bitmap.width;
    whole.height = whole.bitmap.height;
    return whole;
}

Bitmap ReadPixels(const std::string& spriteName) {
    return ReadPicture(spriteName, {}).bitmap;
}

}  // namespace

bool SpriteData::ReadInBands(int bandRows, const BandStart& start, const BandTake& take) {
    if (!isFile || bitmap || decoding.valid()) return false;
    const std::optional<std::string> bytes = Resources::Read("art/" + name + ".png");
    return bytes && bytes->starts_with("\x89PNG") && DecodePngInBands(*bytes, bandRows, start, take);
}

namespace {

// A new screen sets dozens of pictures decoding at once. A few threads take them in the order they were asked for,
// which is the order the frame draws them in, so that each is made into a texture and let go soon after it is in:
// a thread for each would have every one of them in memory at the same moment. Nor do the threads run far ahead of
// the frame: once the pictures waiting to be taken hold a budget's worth, they take another only when the frame waits
// for one, or has taken enough of them. Pictures decoded ahead of a screen still to come are taken only when no frame
// asks for one, and wait within a budget of their own.
class DecodeQueue {
public:
    ~DecodeQueue() {
        {
            const std::lock_guard lock(_state->mutex);
            _state->isStopping = true;
            _tasks.clear();
            _ahead.clear();
        }
        _state->wake.notify_all();
        for (std::thread& worker : _workers) worker.join();
    }

    std::future<DecodedPicture> Add(std::string spriteName, bool isAhead, SpriteData::LevelFor levelFor) {
        std::packaged_task<DecodedPicture()> task(
            [name = std::move(spriteName), state = _state, isAhead, levelFor = std::move(levelFor)] {
                DecodedPicture decoded = ReadPicture(name, levelFor);
                decoded.claim =
                    std::make_shared<Claim>(state, isAhead ? &State::waitingAhead : &State::waiting,
                                            static_cast<int64_t>(decoded.bitmap.pixels.size() * sizeof(Bitmap::Pixel)));
                return decoded;
            });
        std::future<DecodedPicture> result = task.get_future();
        {
            const std::lock_guard lock(_state->mutex);
            (isAhead ? _ahead : _tasks).push_back(std::move(task));
            // A sleeping thread that was woken for a picture counts as idle until it has taken one: pictures asked
            // for in a row would otherwise all wait for that one thread.
            if (_tasks.size() + _ahead.size() > _idle && _workers.size() < WorkerCount())
                _workers.emplace_back([this] { Work(); });
        }
        _state->wake.notify_one();
        return result;
    }

    // While the frame waits for a picture, the threads go on whatever they hold, so that the one it waits for comes.
    DecodedPicture Await(std::future<DecodedPicture>& decoding) {
        if (decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return decoding.get();
        {
            const std::lock_guard lock(_state->mutex);
            ++_state->awaited;
        }
        _state->wake.notify_all();
        decoding.wait();
        {
            const std::lock_guard lock(_state->mutex);
            --_state->awaited;
        }
        return decoding.get();
    }

    // Those decoded ahead that no thread has begun are not decoded; their results are broken promises.
    void DropAhead() {
        const std::lock_guard lock(_state->mutex);
        _ahead.clear();
    }

private:
    static constexpr int64_t WaitingBudget = 16 << 20;
    // The town's first frame needs some 35 MB of pictures, which it takes at once.
    static constexpr int64_t AheadBudget = 48 << 20;

    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        int64_t waiting = 0;  // bytes decoded and not yet taken
        int64_t waitingAhead = 0;
        int awaited = 0;
        bool isStopping = false;
    };

    struct Claim {
        Claim(std::shared_ptr<State> state, int64_t State::*counter, int64_t bytes)
            : state(std::move(state)), counter(counter), bytes(bytes) {
            const std::lock_guard lock(this->state->mutex);
            this->state.get()->*counter += bytes;
        }
        ~Claim() {
            {
                const std::lock_guard lock(state->mutex);
                state.get()->*counter -= bytes;
            }
            state->wake.notify_all();
        }
        const std::shared_ptr<State> state;
        int64_t State::*const counter;
        const int64_t bytes;
    };

    // Of the cores this process may run on, which may be fewer than the machine has: more threads than those would
    // only take turns with the frames and with one another.
    static size_t WorkerCount() {
        cpu_set_t usable;
        const unsigned cores = sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable)
                                                                                 : std::thread::hardware_concurrency();
        return std::clamp<size_t>(cores > 1 ? cores - 1 : 1, 2, 6);
    }

    // The threads sleep while there is nothing to decode, or no room for it.
    void Work() {
        State& state = *_state;
        std::unique_lock lock(state.mutex);
        const auto mayTake = [&] { return !_tasks.empty() && (state.waiting < WaitingBudget || state.awaited > 0); };
        const auto mayTakeAhead = [&] {
            return !_ahead.empty() && (state.waitingAhead < AheadBudget || state.awaited > 0);
        };
        for (;;) {
            ++_idle;
            state.wake.wait(lock, [&] { return state.isStopping || mayTake() || mayTakeAhead(); });
            --_idle;
            if (state.isStopping) return;
            std::deque<std::packaged_task<DecodedPicture()>>& from = mayTake() ? _tasks : _ahead;
            std::optional<std::packaged_task<DecodedPicture()>> task(std::move(from.front()));
            from.pop_front();
            lock.unlock();
            (*task)();
            // A result that nobody waits for any more goes with its task, and its claim takes the lock as it goes:
            // so before the lock is taken again.
            task.reset();
            lock.lock();
        }
    }

    const std::shared_ptr<State> _state = std::make_shared<State>();
    std::deque<std::packaged_task<DecodedPicture()>> _tasks, _ahead;
    std::vector<std::thread> _workers;
    size_t _idle = 0;
};

DecodeQueue& Decoder() {
    static DecodeQueue queue;
    return queue;
}

std::vector<std::weak_ptr<SpriteData>> decodedAhead;

struct {
    bool isOn = false;
    std::vector<std::pair<std::string, uint8_t>> notes;  // each name with the forms drawn
    std::unordered_map<std::string, size_t> known;
} reads;

uint8_t& NoteRead(const std::string& name) {
    const auto [at, isNew] = reads.known.try_emplace(name, reads.notes.size());
    if (isNew) reads.notes.emplace_back(name, 0);
    return reads.notes[at->second].second;
}

constexpr int MostForms = 8;

// "town/house 1 0g": the name, and each form as its level and a "g" where it is grey. Tokens that are no form are
// passed over.
std::pair<std::string_view, uint8_t> ParseNote(std::string_view note) {
    const std::vector<std::string_view> words = Ascii::Words(note, " ");
    if (words.empty()) return {};
    uint8_t forms = 0;
    for (const std::string_view word : words | std::views::drop(1)) {
        const bool isGrey = word.size() == 2 && word[1] == 'g';
        if ((word.size() != 1 && !isGrey) || word[0] < '0' || word[0] >= '0' + MostForms / 2) continue;
        forms |= SpriteData::FormsOf(word[0] - '0', isGrey);
    }
    return {words.front(), forms};
}

std::string FormatNote(const std::string& name, uint8_t forms) {
    std::string note = name;
    for (int form = 0; form < MostForms; ++form) {
        if (!(forms >> form & 1)) continue;
        note += fmt::format(" {}{}", form / 2, form % 2 ? "g" : "");
    }
    return note;
}

}  // namespace

void SpriteData::BeginDecoding(bool isAhead, LevelFor levelFor) {
    if (bitmap || decoding.valid()) return;
    decoding = Decoder().Add(name, isAhead, std::move(levelFor));
    isDecodingAhead = isAhead;
}

Bitmap SpriteData::Pixels() {
    DecodedPicture picture = Decoded();
    // Decoding smaller, for a texture.
    if (picture.level > 0) return ReadPixels(name);
    return std::move(picture.bitmap);
}

DecodedPicture SpriteData::Decoded() {
    if (bitmap) return {*bitmap, 0, bitmap->width, bitmap->height};
    if (reads.isOn && isFile) NoteRead(name);
    if (!decoding.valid()) return ReadPicture(name, {});
    isDecodingAhead = false;
    // The claim goes once the pixels are out.
    DecodedPicture picture = Decoder().Await(decoding);
    picture.claim.reset();
    return picture;
}

std::vector<std::shared_ptr<SpriteData>> SpriteData::DecodedAhead() {
    std::vector<std::shared_ptr<SpriteData>> ready;
    for (const std::weak_ptr<SpriteData>& each : decodedAhead) {
        std::shared_ptr<SpriteData> data = each.lock();
        if (data && data->isDecodingAhead && data->formsAhead &&
            data->decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            ready.push_back(std::move(data));
    }
    return ready;
}

DecodedPicture SpriteData::TakeDecodedAhead() {
    if (!decoding.valid()) return ReadPicture(name, {});
    isDecodingAhead = false;
    DecodedPicture picture = Decoder().Await(decoding);
    picture.claim.reset();
    return picture;
}

void SpriteData::NoteDrawn(uint8_t forms) {
    if (reads.isOn && isFile) NoteRead(name) |= forms;
}

void Sprite::DecodeAhead(std::span<const std::string> notes) {
    for (const std::string& note : notes) {
        const auto [name, forms] = ParseNote(note);
        const Sprite sprite = Find(name);
        if (!sprite || !sprite._data->isFile || sprite._data->decoding.valid()) continue;
        // At the finest of its forms, from which the others are halved.
        const int finest = std::countr_zero(unsigned{forms}) / 2;
        sprite._data->BeginDecoding(true, forms ? [finest](int, int) { return finest; } : SpriteData::LevelFor());
        sprite._data->formsAhead = forms;
        decodedAhead.push_back(sprite._data);
    }
}

void Sprite::ForgetDecodedAhead() {
    Decoder().DropAhead();
    for (const std::weak_ptr<SpriteData>& each : std::exchange(decodedAhead, {})) {
        const std::shared_ptr<SpriteData> data = each.lock();
        if (!data) continue;
        data->formsAhead = 0;
        if (data->isDecodingAhead) {
            data->decoding = {};
            data->isDecodingAhead = false;
        }
    }
}

void Sprite::StartNotingReads() {
    reads.isOn = true;
}

std::vector<std::string> Sprite::StopNotingReads() {
    reads.isOn = false;
    reads.known.clear();
    std::vector<std::string> notes;
    for (const auto& [name, forms] : std::exchange(reads.notes, {})) notes.push_back(FormatNote(name, forms));
    return notes;
}

struct SpriteAtlas::Hold {
    Hold() = default;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
        for (const std::shared_ptr<SpriteData>& sprite : sprites) --sprite->holds;
    }

    // The pictures as they were when it was loaded: a later mount that replaces one leaves the new one unheld.
    std::vector<std::shared_ptr<SpriteData>> sprites;
};

SpriteAtlas SpriteAtlas::Load(std::string_view folder) {
    const std::string prefix = Ascii::ToLower(folder) + "/";
    auto hold = std::make_shared<Hold>();
    for (const auto& [name, sprite] : Sprites()) {
        if (!name.starts_with(prefix)) continue;
        ++sprite->holds;
        hold->sprites.push_back(sprite);
    }
    SpriteAtlas atlas;
    if (!hold->sprites.empty()) atlas._hold = std::move(hold);
    return atlas;
}

size_t SpriteAtlas::Count() const {
    return _hold ? _hold->sprites.size() : 0;
}

namespace {

const ResetRegistration reset(ResetPhase::Work, [] {
    Sprite::ForgetDecodedAhead();
    Sprite::StopNotingReads();
});

}  // namespace

const std::vector<Vec2>& SpriteData::Outline() {
    if (!outline.empty()) return outline;

    // The points that reach farthest in each of a fan of directions, counter-clockwise.
    constexpr int Directions = 48;
    const Bitmap picture = Pixels();
    std::vector<Vec2> rim;
    for (int y = 0; y < picture.height; ++y) {
        int left = 0, right = picture.width - 1;
        while (left <= right && picture.At(left, y).a < 128) ++left;
        while (left <= right && picture.At(right, y).a < 128) --right;
        if (left > right) continue;
        const float height = 1 - (y + 0.5f) / picture.height;
        rim.insert(rim.end(), {{float(left) / picture.width, height}, {float(right + 1) / picture.width, height}});
    }
    for (int i = 0; i < Directions && !rim.empty(); ++i) {
        const float angle = 2 * Pi * (i + 0.5f) / Directions;
        const Vec2 direction(std::cos(angle), std::sin(angle));
        const Vec2 farthest = std::ranges::max(rim, {}, [direction](Vec2 p) { return glm::dot(p, direction); });
        if (outline.empty() || (farthest != outline.back() && farthest != outline.front())) outline.push_back(farthest);
    }
    return outline;
}

Sprite Sprite::Find(std::string_view name) {
    Sprite sprite;
    const Catalogue& sprites = Sprites();
    if (const auto found = sprites.find(Ascii::ToLower(name)); found != sprites.end()) sprite._data = found->second;
    return sprite;
}

Sprite Sprite::Load(std::string_view name) {
    Sprite sprite = Find(name);
    if (!sprite) Log::Error(fmt::format("There is no sprite \"{}\"", name));
    return sprite;
}

bool Sprite::AtlasExists(std::string_view atlas) {
    const std::string prefix = Ascii::ToLower(atlas) + "/";
    return std::ranges::any_of(Sprites(), [&](const auto& entry) { return entry.first.starts_with(prefix); });
}

Sprite Sprite::FromBitmap(Bitmap bitmap) {
    Sprite sprite;
    sprite._data = std::make_shared<SpriteData>();
    sprite.Replace(std::move(bitmap));
    return sprite;
}

void Sprite::Replace(Bitmap bitmap) {
    if (bitmap.pixels.empty()) bitmap = Bitmap(1, 1);
    _data->size = {bitmap.width, bitmap.height};
    _data->bitmap = std::move(bitmap);
    _data->outline.clear();
    _data->coarseAlpha.clear();
    ++_data->version;
}

const std::string& Sprite::Name() const {
    static const std::string none;
    return _data ? _data->name : none;
}

Vec2 Sprite::Size() const {
    return _data ? _data->size : Vec2(0);
}

Insets Sprite::Borders() const {
    return _data ? _data->borders : Insets();
}

float Sprite::AlphaAt(Vec2 fraction) const {
    if (!_data || !Rect{Vec2(0), Vec2(1)}.Contains(fraction)) return 0;
    std::vector<uint8_t>& alphas = _data->coarseAlpha;
    if (alphas.empty()) {
        const Bitmap bitmap = _data->Pixels();
        const auto middleOf = [](int cell, int length) { return (2 * cell + 1) * length / (2 * CoarseSide); };
        for (int y = CoarseSide - 1; y >= 0; --y) {
            for (int x = 0; x < CoarseSide; ++x)
                alphas.push_back(bitmap.At(middleOf(x, bitmap.width), middleOf(y, bitmap.height)).a);
        }
    }
    return alphas[static_cast<int>(fraction.y * CoarseSide) * CoarseSide + static_cast<int>(fraction.x * CoarseSide)] /
           255.0f;
}

bool ParseAttribute(std::string_view text, Sprite& value) {
    value = Sprite::Find(text);
    return value || text.empty();
}

}  // namespace Kavro
