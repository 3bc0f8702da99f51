"""Lays out the battle pass's map, assets/bundles/battle_pass/PREF_Map.xml: the road's waypoints, a spot for each
level's free and gold reward and its score, the decorations beside the road, and the camera's introduction. The
templates at the end of the file, from the cart on, are kept as they are written there. Run from the repository's root.
"""
import math, random, re
n=20
ys=[-36+i*3.6 for i in range(21)]
way=[(round(1.1*math.sin(i*1.3),2), round(y,2)) for i,y in enumerate(ys)]
def cr(p0,p1,p2,p3,t):
    t2=t*t;t3=t2*t
    return tuple(0.5*((2*p1[k])+(p2[k]-p0[k])*t+(2*p0[k]-5*p1[k]+4*p2[k]-p3[k])*t2+(3*p1[k]-p0[k]-3*p2[k]+p3[k])*t3) for k in range(2))
pts=[way[0]]
for i in range(len(way)-1):
    p0=way[max(i-1,0)];p1=way[i];p2=way[i+1];p3=way[min(i+2,len(way)-1)]
    for s in range(1,11): pts.append(cr(p0,p1,p2,p3,s/10))
L=[0]
for i in range(1,len(pts)): L.append(L[-1]+math.dist(pts[i-1],pts[i]))
def at(f):
    a=f*L[-1]
    for i in range(1,len(L)):
        if L[i]>=a:
            t=(a-L[i-1])/(L[i]-L[i-1]) if L[i]>L[i-1] else 0
            return tuple(pts[i-1][k]+(pts[i][k]-pts[i-1][k])*t for k in range(2))
    return pts[-1]
start,end=0.05,0.93
lv=[at(start+(end-start)*i/(n-1)) for i in range(n)]
r=random.Random(7)
deco=[]
for i in range(46):
    y=-38+i*1.7
    side=-1 if i%2==0 else 1
    x=side*(4.4+r.random()*5)
    kind=["tree","tree","house","tree","flag"][i%5]
    size="2.4" if kind=="house" else "2"
    deco.append(f'    <Image sprite="battlepass/{kind}" size="{size}" x="{round(x,2)}" y="{round(y,2)}" z="-0.1" hit="false"/>')
old=open('assets/bundles/battle_pass/PREF_Map.xml').read()
templates=old[old.index('  <Node id="carContainer"'):]
xml=f'''<!-- The season's map, in world units: the road runs from the bottom to the top through the levels, the free row's
     rewards on its left, the gold row's on its right, and each level's score on the road itself. -->
<Node class="BPMapController" introStartProgress="0" startProgress="{start}" endProgress="{end}" stoneSpacing="0.42">
  <!-- The introduction's two camera steps: down to the first reward as the cart arrives, then up the road to the
       last rewards; each tells its end. -->
  <Animator id="cameraAnimator">
    <Node id="cameraRig"><Camera id="camera" z="-10" orthographicSize="6" background="#5fa848" active="false"/></Node>
    <Clip name="idle"/>
    <Clip name="firstReward" when="intro=1" length="3.4">
      <Keys node="cameraRig" y="0:{round(lv[0][1]-2,2)}, 3.2:{round(lv[1][1]+1.5,2)} InOutQuad"/>
      <Event time="3.4" name="stepCompleted"/>
    </Clip>
    <Clip name="lastReward" when="intro=2" length="3.6">
      <Keys node="cameraRig" y="0:{round(lv[1][1]+1.5,2)}, 3.4:{round(lv[-1][1]-1.5,2)} InOutQuad"/>
      <Event time="3.6" name="stepCompleted"/>
    </Clip>
  </Animator>
  <HitArea id="mapCamera" class="BPDragZoomCamera" size="22 80" softSnapWidth="0.1" panInertiaSpeed="0.02"/>

  <Node id="elements">
{chr(10).join(deco)}
  </Node>
  <Node id="path">
{chr(10).join(f'    <Node x="{x}" y="{y}"/>' for x,y in way)}
  </Node>
  <Node id="road">
    <Image sprite="battlepass/stone" size="0.44" z="-0.15" hit="false"/>
  </Node>
  <Node id="carProgress"/>
  <Node id="progressMask"/>

  <Node id="scoresLocator">
{chr(10).join(f'    <Node x="{round(p[0],2)}" y="{round(p[1],2)}" z="-0.3"/>' for p in lv)}
  </Node>
  <Node id="rewardsLocator">
{chr(10).join(f'    <Node x="-2.6" y="{round(p[1],2)}" z="-0.4" size="2.2 2.6"/>' for p in lv)}
  </Node>
  <Node id="goldRewardsLocators">
{chr(10).join(f'    <Node x="2.6" y="{round(p[1],2)}" z="-0.4" size="2.2 2.6"/>' for p in lv)}
  </Node>

'''+templates
open('assets/bundles/battle_pass/PREF_Map.xml','w').write(xml)
