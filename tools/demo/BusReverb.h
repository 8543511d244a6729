#pragma once

#include "player/WavFile.h"

namespace velmora::demo
{

// The reverb on a singer's vocal bus, for the demo song and the accuracy study alike: the dry
// voice through JUCE's reverb (a Freeverb of a medium room, half damped), its wet part scaled to
// `wetDb` RMS against the dry voice and added to it. A mono voice comes out in
// `outputChannels` channels (2: the reverb's stereo width). In process, the same on every run.
player::AudioClip withReverb(const player::AudioClip& dry, double wetDb, int outputChannels);

} // namespace velmora::demo
