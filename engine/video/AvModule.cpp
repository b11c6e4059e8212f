// The video module: libquiver_av.so, opened by the engine (AvSupport.cpp) the first time a clip is
// read. It holds everything built on libavformat, libavcodec and libswscale.
#include "engine/video/AvModuleApi.h"
#include "engine/video/AvSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace Engine::Av {

namespace {

// One opened video file with a decoder for its first video stream (Input's work).
class Decoder {
public:
  using Result = Input::Result;

  Decoder() = default;
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  bool Open(const std::string& file, std::string& error);
  int Width() const;
  int Height() const;
  double Length() const;
  double FrameRate() const;
  Input::Result Next(std::vector<uint8_t>& rgba, double& seconds, std::string& error);

private:
  AVFormatContext* _format = nullptr;
  AVCodecContext* _codec = nullptr;
  AVFrame* _frame = nullptr;
  AVPacket* _packet = nullptr;
  // Made on the first decoded picture and kept for the following ones.
  SwsContext* _scaler = nullptr;
  // Index into the file's streams, negative until one is found; Length and FrameRate look the
  // stream up with it, so they need an Open that succeeded.
  int _stream = -1;
  // Set once the file has run out and the decoder was told so; Next reads no packets after that.
  bool _flushing = false;
};

namespace {
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The library's own chatter about damaged streams would go around our log; we report failures
// ourselves, once.
void QuietLibrary() {
  // A static's initialiser runs once however many files are opened, and the log level it sets
  // holds for the whole process.
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)quiet;
}
} // namespace

// Each of these calls accepts a null pointer, so a decoder whose Open stopped halfway is released
// the same way.
Decoder::~Decoder() {
  sws_freeContext(_scaler);
  av_frame_free(&_frame);
  av_packet_free(&_packet);
  avcodec_free_context(&_codec);
  avformat_close_input(&_format);
}

// Each step builds on the one before; on failure, what was already made stays in the fields for
// the destructor. Meant for a fresh object, as the Api table uses it.
bool Decoder::Open(const std::string& file, std::string& error) {
  QuietLibrary();
  int rc = avformat_open_input(&_format, file.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = file + ": " + AvError(rc);
    return false;
  }
  // Some containers say too little in their header, so this reads ahead a few packets to fill in
  // the stream's parameters.
  if ((rc = avformat_find_stream_info(_format, nullptr)) < 0) {
    error = file + ": " + AvError(rc);
    return false;
  }
  const AVCodec* decoder = nullptr;
  _stream = av_find_best_stream(_format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (_stream < 0 || !decoder) {
    error = file + ": no video stream that can be decoded";
    return false;
  }
  _codec = avcodec_alloc_context3(decoder);
  // Hands the decoder what the container knows (picture size, codec setup data), which it needs
  // before it is opened.
  avcodec_parameters_to_context(_codec, _format->streams[_stream]->codecpar);
  _codec->thread_count = 1;
  if ((rc = avcodec_open2(_codec, decoder, nullptr)) < 0) {
    error = file + ": " + AvError(rc);
    return false;
  }
  _frame = av_frame_alloc();
  _packet = av_packet_alloc();
  return true;
}

int Decoder::Width() const { return _codec ? _codec->width : 0; }
int Decoder::Height() const { return _codec ? _codec->height : 0; }

double Decoder::Length() const {
  if (!_format) return 0.0;
  const AVStream* stream = _format->streams[_stream];
  // Durations count in the stream's time base: 450000 units of 1/90000 s are 5 s. Without one, the
  // container's own duration is used, in microseconds.
  if (stream->duration > 0) return double(stream->duration) * av_q2d(stream->time_base);
  if (_format->duration > 0) return double(_format->duration) / AV_TIME_BASE;
  return 0.0;
}

double Decoder::FrameRate() const {
  if (!_format) return 0.0;
  // The nominal rate; the average one drifts with the container's edit list.
  AVRational rate = _format->streams[_stream]->r_frame_rate;
  // A rate is a fraction, such as 30000/1001 for 29.97; the zero checks keep an unknown rate from
  // being divided out.
  if (!rate.den || !rate.num) rate = _format->streams[_stream]->avg_frame_rate;
  return rate.den ? av_q2d(rate) : 0.0;
}

// Asks the decoder for a picture first and feeds it another packet only when it wants more input,
// since one packet may give no picture or several.
Input::Result Decoder::Next(std::vector<uint8_t>& rgba, double& seconds, std::string& error) {
  for (;;) {
    int rc = avcodec_receive_frame(_codec, _frame);
    if (rc == 0) {
      const int w = _codec->width, h = _codec->height;
      // Returns the same scaler while sizes and format stay the same, and a new one when the
      // stream changes them midway; the output keeps the codec's size.
      _scaler = sws_getCachedContext(_scaler, _frame->width, _frame->height, AVPixelFormat(_frame->format), w,
                                     h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!_scaler) {
        error = "the picture format cannot be converted";
        return Result::Error;
      }
      // A buffer that already held a picture of this size is not reallocated; 640 x 360 takes
      // 921600 bytes.
      rgba.resize(size_t(w) * h * 4);
      uint8_t* dst[1] = {rgba.data()};
      const int stride[1] = {w * 4};
      sws_scale(_scaler, _frame->data, _frame->linesize, 0, _frame->height, dst, stride);
      const int64_t pts = _frame->best_effort_timestamp;
      // A picture without a timestamp gets time 0, so it counts as due at once.
      seconds = pts == AV_NOPTS_VALUE ? 0.0 : double(pts) * av_q2d(_format->streams[_stream]->time_base);
      av_frame_unref(_frame);
      return Result::Frame;
    }
    if (rc == AVERROR_EOF) return Result::End;
    if (rc != AVERROR(EAGAIN)) {
      error = AvError(rc);
      return Result::Error;
    }
    if (_flushing) return Result::End;
    rc = av_read_frame(_format, _packet);
    if (rc == AVERROR_EOF) {
      _flushing = true;
      // A null packet starts draining: pictures the decoder held back for reordering come out on
      // the next rounds, then it reports the end.
      avcodec_send_packet(_codec, nullptr);
      continue;
    }
    if (rc < 0) {
      error = AvError(rc);
      return Result::Error;
    }
    // Packets of other streams, such as sound, are skipped; rc then still holds the successful
    // read.
    if (_packet->stream_index == _stream) rc = avcodec_send_packet(_codec, _packet);
    av_packet_unref(_packet);
    // A damaged packet is passed over and decoding goes on with the next one.
    if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
      error = AvError(rc);
      return Result::Error;
    }
  }
}

// Entries follow the field order of ModuleApi. Lambdas without captures convert to plain function
// pointers, and each `void*` is a Decoder.
const ModuleApi Api = {
    ModuleApiVersion,
    [](const char* file, std::string* error) -> void* {
      auto decoder = std::make_unique<Decoder>();
      if (!decoder->Open(file, *error)) return nullptr;
      // The caller owns the decoder from here and must give it back through Close.
      return decoder.release();
    },
    [](void* input) { delete static_cast<Decoder*>(input); },
    [](const void* input) { return static_cast<const Decoder*>(input)->Width(); },
    [](const void* input) { return static_cast<const Decoder*>(input)->Height(); },
    [](const void* input) { return static_cast<const Decoder*>(input)->Length(); },
    [](const void* input) { return static_cast<const Decoder*>(input)->FrameRate(); },
    [](void* input, std::vector<uint8_t>* rgba, double* seconds, std::string* error) {
      return static_cast<int>(static_cast<Decoder*>(input)->Next(*rgba, *seconds, *error));
    },
};

} // namespace

} // namespace Engine::Av

// C linkage keeps the name unmangled, so that it matches ModuleEntry.
extern "C" __attribute__((visibility("default"))) const void* quiver_av_module() {
  return &Engine::Av::Api;
}
