#pragma once
// The audio facility: which backend plays (OpenAL on the sound device, or the simulated test
// backend for tests, benchmarks, CI and `--headless`), where the ear is, and the two frame
// systems — one moves the test clock at the start of the frame, the other hands every playing
// source its mix (gain, pitch, position) after the late updates, once the camera has moved.
//
// The backend is chosen on the first sound: runs without a window (tests, benchmarks, CI,
// `--headless`) use the test backend; a windowed run opens the sound device, and when none can
// be opened the test backend takes over with a single warning.
#include "engine/audio/AudioBackend.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {

class AudioListener;
class AudioSource;
class TestAudioBackend;

class AudioSystem {
public:
  // Plays through the test backend from now on, even in a window. Best called before the first
  // sound; a device already playing is given up at the next reset.
  static void UseHeadlessBackend();
  static bool HeadlessRequested();

  // The backend in use, opened on first need.
  static AudioBackend& Backend();
  // The test backend when it is the one in use; none while a device plays.
  static TestAudioBackend* TestBackend();
  // Changes whenever the backend is replaced, so that voices of an old one are never touched.
  static std::uint64_t BackendGeneration();

  // Where 3D sounds are heard from: the first enabled AudioListener, else the main camera, else
  // the origin. Refreshed every frame; UpdateListener refreshes it now.
  static const Vector3& ListenerPosition();
  // Counts moves of the listener's position (what the sources' distance gain depends on).
  static std::uint64_t ListenerVersion();
  static const Quaternion& ListenerRotation();
  static void UpdateListener();

  // Hands every playing source its mix now (the frame does this after the late updates).
  static void SyncSources();

  // Kept by AudioSource and AudioListener themselves.
  static void AddSource(AudioSource* source);
  static void RemoveSource(AudioSource* source);
  static void AddListener(AudioListener* listener);
  static void RemoveListener(AudioListener* listener);
  static int SourceCount();

  // Drops the backend's voices and every registration (Application::Reset).
  static void Reset();
};

} // namespace Engine
