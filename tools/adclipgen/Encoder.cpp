/*
 * Turns Canvas pictures into MPEG-4 video, in a container that FFmpeg picks from the file name.
 * The order of calls is Open, Write once per frame, then Close. Write converts the picture to YUV,
 * numbers it and hands it to the codec, and Drain moves the finished packets into the file. Close
 * flushes what the codec still holds and writes the trailer. The FFmpeg objects are released in
 * the destructor, which also covers an Open that stopped half way.
 */
#include "tools/adclipgen/Encoder.h"

#include "tools/adclipgen/Canvas.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace AdGen {

// Keeps the FFmpeg types out of the header. The pointers start as null, so the destructor can run
// after any step of Open. NextPts is the number of the next frame.
struct Encoder::State {
  AVFormatContext* Format = nullptr;
  AVCodecContext* Codec = nullptr;
  AVStream* Stream = nullptr;
  AVFrame* Frame = nullptr;
  AVPacket* Packet = nullptr;
  SwsContext* Scaler = nullptr;
  int64_t NextPts = 0;
  bool HeaderWritten = false;
};

namespace {
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

bool Drain(Encoder* /*owner*/, AVCodecContext* codec, AVFormatContext* format, AVStream* stream,
           AVPacket* packet, std::string& error) {
  for (;;) {
    int rc = avcodec_receive_packet(codec, packet);
    // EAGAIN means the codec wants another frame first, and EOF that it has been flushed. Both are
    // normal ends, so one frame may yield no packet or several.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) {
      error = "encoding failed: " + AvError(rc);
      return false;
    }
    // The codec counts in ticks of 1/fps, but the muxer may have chosen a finer unit for the
    // stream. With 1/15360, tick 30 at 30 fps becomes 15360, still one second.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    // This call takes over the packet's data and leaves the packet blank, so the same one can be
    // filled again on the next turn.
    rc = av_interleaved_write_frame(format, packet);
    if (rc < 0) {
      error = "writing failed: " + AvError(rc);
      return false;
    }
  }
}
} // namespace

Encoder::Encoder() : _state(std::make_unique<State>()) {}

Encoder::~Encoder() {
  State& s = *_state;
  sws_freeContext(s.Scaler);
  av_frame_free(&s.Frame);
  av_packet_free(&s.Packet);
  avcodec_free_context(&s.Codec);
  if (s.Format) {
    // Freeing the format context does not close its file, so that comes first. Formats marked
    // NOFILE have no handle opened here.
    if (!(s.Format->oformat->flags & AVFMT_NOFILE)) avio_closep(&s.Format->pb);
    avformat_free_context(s.Format);
  }
}

bool Encoder::Open(const std::string& file, int width, int height, int fps, std::string& error) {
  State& s = *_state;
  int rc = avformat_alloc_output_context2(&s.Format, nullptr, nullptr, file.c_str());
  if (rc < 0 || !s.Format) {
    error = "no container for " + file;
    return false;
  }
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) {
    error = "the MPEG-4 encoder is missing";
    return false;
  }
  s.Stream = avformat_new_stream(s.Format, nullptr);
  s.Codec = avcodec_alloc_context3(codec);
  s.Codec->width = width;
  s.Codec->height = height;
  // One tick per frame, which lets Write use a plain frame counter as the timestamp.
  s.Codec->time_base = AVRational{1, fps};
  s.Codec->framerate = AVRational{fps, 1};
  s.Codec->pix_fmt = AV_PIX_FMT_YUV420P;
  // At most one second between key frames.
  s.Codec->gop_size = fps;
  s.Codec->bit_rate = 1500000;
  // Fixed quality and no threads: the same sources always give the same bytes.
  s.Codec->thread_count = 1;
  s.Codec->flags |= AV_CODEC_FLAG_BITEXACT;
  // Has to be set before the codec is opened, since opening creates the header data that is then
  // copied into the stream's parameters.
  if (s.Format->oformat->flags & AVFMT_GLOBALHEADER) s.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = avcodec_open2(s.Codec, codec, nullptr)) < 0) {
    error = "cannot open the encoder: " + AvError(rc);
    return false;
  }
  avcodec_parameters_from_context(s.Stream->codecpar, s.Codec);
  s.Stream->time_base = s.Codec->time_base;
  s.Format->flags |= AVFMT_FLAG_BITEXACT;
  if (!(s.Format->oformat->flags & AVFMT_NOFILE) &&
      (rc = avio_open(&s.Format->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) {
    error = "cannot write " + file + ": " + AvError(rc);
    return false;
  }
  if ((rc = avformat_write_header(s.Format, nullptr)) < 0) {
    error = "cannot write the header: " + AvError(rc);
    return false;
  }
  s.HeaderWritten = true;
  s.Frame = av_frame_alloc();
  s.Frame->format = AV_PIX_FMT_YUV420P;
  s.Frame->width = width;
  s.Frame->height = height;
  av_frame_get_buffer(s.Frame, 0);
  s.Packet = av_packet_alloc();
  s.Scaler = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                            nullptr, nullptr, nullptr);
  return s.Scaler != nullptr;
}

bool Encoder::Write(const Canvas& frame, std::string& error) {
  State& s = *_state;
  // The codec may still hold a reference to the last picture's buffer. This gives the frame a
  // buffer of its own in that case, so the picture is not overwritten.
  av_frame_make_writable(s.Frame);
  const uint8_t* src[1] = {frame.Pixels().data()};
  // Canvas rows are packed without padding. The picture must have the size given to Open, because
  // the scaler was built for it.
  const int stride[1] = {frame.Width() * 3};
  sws_scale(s.Scaler, src, stride, 0, frame.Height(), s.Frame->data, s.Frame->linesize);
  s.Frame->pts = s.NextPts++;
  int rc = avcodec_send_frame(s.Codec, s.Frame);
  if (rc < 0) {
    error = "encoding failed: " + AvError(rc);
    return false;
  }
  return Drain(this, s.Codec, s.Format, s.Stream, s.Packet, error);
}

bool Encoder::Close(std::string& error) {
  State& s = *_state;
  // A null frame tells the codec that no more input follows, so Drain now runs to EOF. No Write
  // may come after this.
  avcodec_send_frame(s.Codec, nullptr);
  if (!Drain(this, s.Codec, s.Format, s.Stream, s.Packet, error)) return false;
  // The trailer completes the container and has to follow the last packet. The file handle itself
  // stays open until the destructor runs.
  int rc = av_write_trailer(s.Format);
  if (rc < 0) {
    error = "cannot finish the file: " + AvError(rc);
    return false;
  }
  return true;
}

} // namespace AdGen
