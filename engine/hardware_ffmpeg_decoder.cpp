/*
 * Decodes H.264 frames on one worker thread and reports their pictures in decoding order. decode,
 * flush and destroy put jobs in a mutex-guarded queue that run works through one at a time, so the
 * codec state needs no lock of its own. For a frame, getBuffer notes the buffer FFmpeg asks for,
 * decodeFrame takes the picture from it after the send, and the callback carries it out.
 */
#include "engine/hardware_ffmpeg_decoder.h"

#include <algorithm>

namespace {

constexpr int kPictureAlignment = 32;  // row alignment of copied pictures

CodecContextRef makeBareCodecContext(const AVCodec* codec) {
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    return CodecContextRef(context, [](AVCodecContext* c) { avcodec_free_context(&c); });
}

qint64 infoNumber(const QVariantMap& info, const QString& key, qint64 absent) {
    const auto it = info.constFind(key);
    return it == info.constEnd() ? absent : it->toLongLong();
}

}  // namespace

Picture copyOfPicture(const AVFrame& decoded) {
    Picture copy = makeSharedFrame();
    copy->format = decoded.format;
    copy->width = decoded.width;
    copy->height = decoded.height;
    // Format and size must be set before av_frame_get_buffer, which allocates from them.
    // av_frame_copy copies pixels only; pictureOfFrame adds the time stamps.
    if (av_frame_get_buffer(copy.get(), kPictureAlignment) < 0 || av_frame_copy(copy.get(), &decoded) < 0)
        return nullptr;
    return copy;
}

std::shared_ptr<HardwareH264Decoder> FfmpegDecodingOrderDecoder::create(
    const HardwareDecoderConfiguration& configuration, std::unique_ptr<DecodingOrderBackEnd> backEnd) {
    const AVCodec* h264 = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!h264 || !backEnd || configuration.avcCData.empty() || configuration.width <= 0 || configuration.height <= 0)
        return nullptr;
    CodecContextRef codec = makeBareCodecContext(h264);
    if (!codec) return nullptr;
    const std::size_t size = configuration.avcCData.size();
    // avcodec_free_context frees the extradata, so it has to come from FFmpeg's allocator. The
    // zeroed padding is required because FFmpeg's readers may run past the end.
    codec->extradata = static_cast<std::uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!codec->extradata) return nullptr;
    std::copy(configuration.avcCData.begin(), configuration.avcCData.end(), codec->extradata);
    codec->extradata_size = static_cast<int>(size);
    codec->width = configuration.width;
    codec->height = configuration.height;
    // Frame threads would finish a picture after send_packet returns.
    codec->thread_count = 1;
    codec->get_buffer2 = &FfmpegDecodingOrderDecoder::getBuffer;
    if (!backEnd->configure(*codec) || avcodec_open2(codec.get(), h264, nullptr) < 0) return nullptr;
    auto decoder = std::make_shared<FfmpegDecodingOrderDecoder>(configuration, std::move(backEnd), codec);
    return decoder;
}

FfmpegDecodingOrderDecoder::FfmpegDecodingOrderDecoder(const HardwareDecoderConfiguration& configuration,
                                                       std::unique_ptr<DecodingOrderBackEnd> backEnd,
                                                       CodecContextRef codec)
    : configuration_(configuration), backEnd_(std::move(backEnd)), codec_(std::move(codec)),
      allocated_(makeFrame()), output_(makeFrame()) {
    codec_->opaque = this;
    thread_ = std::thread([this] { run(); });
}

FfmpegDecodingOrderDecoder::~FfmpegDecodingOrderDecoder() { destroy(); }

// Decoder thread, inside avcodec_send_packet.
int FfmpegDecodingOrderDecoder::getBuffer(AVCodecContext* context, AVFrame* frame, int flags) {
    const int result = avcodec_default_get_buffer2(context, frame, flags);
    auto* self = static_cast<FfmpegDecodingOrderDecoder*>(context->opaque);
    // opaque is null until the constructor sets it, so a buffer asked for while the codec opens is
    // handed on without being noted.
    if (result < 0 || !self) return result;
    // The extra reference keeps the buffer out of its pool until decodeFrame has used it; a second
    // request in one send replaces the first.
    av_frame_unref(self->allocated_.get());
    self->hasAllocated_ = av_frame_ref(self->allocated_.get(), frame) >= 0;
    return result;
}

bool FfmpegDecodingOrderDecoder::decode(const std::uint8_t* data, std::size_t size, const QVariantMap& frameInfo) {
    if (!data || size == 0) return false;
    std::lock_guard lock(mutex_);
    if (destroyed_) return false;
    jobs_.push_back({Job::Kind::Frame, std::vector<std::uint8_t>(data, data + size), frameInfo});
    changed_.notify_all();
    return true;
}

// Must not be called from the output callback, since the wait needs the decoder thread to reach
// the flush job. Waiting frames are dropped without a callback; one already being decoded still
// gets its own before this returns.
void FfmpegDecodingOrderDecoder::flush() {
    std::unique_lock lock(mutex_);
    if (destroyed_) return;
    jobs_.clear();
    jobs_.push_back({Job::Kind::Flush, {}, {}});
    const std::uint64_t asked = ++flushesAsked_;
    // The worker and a waiting flush share one condition variable, so notify_all is needed to
    // reach the right one.
    changed_.notify_all();
    changed_.wait(lock, [&] { return flushesDone_ >= asked || destroyed_; });
}

void FfmpegDecodingOrderDecoder::destroy() {
    {
        std::lock_guard lock(mutex_);
        // The destructor calls this again after an explicit destroy; with the thread already gone
        // there is nothing to do.
        if (destroyed_ && !thread_.joinable()) return;
        destroyed_ = true;
        jobs_.clear();
        jobs_.push_back({Job::Kind::Quit, {}, {}});
        changed_.notify_all();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
    else if (thread_.joinable()) thread_.detach();
}

void FfmpegDecodingOrderDecoder::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !jobs_.empty(); });
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (job.kind == Job::Kind::Quit) return;
        if (job.kind == Job::Kind::Frame) {
            decodeFrame(job);
            continue;
        }
        avcodec_flush_buffers(codec_.get());
        av_frame_unref(allocated_.get());
        hasAllocated_ = false;
        std::lock_guard lock(mutex_);
        // Raised only after the codec has dropped its references, because this releases the caller
        // of flush.
        ++flushesDone_;
        changed_.notify_all();
    }
}

void FfmpegDecodingOrderDecoder::decodeFrame(const Job& job) {
    const SharedPacket packet = makeSharedPacket();
    if (av_new_packet(packet.get(), static_cast<int>(job.bytes.size())) < 0) {
        // decode has already accepted the frame, so even this failure is answered.
        configuration_.callback(configuration_.callbackContext, job.frameInfo, kHardwareDecodeFailed, 0, nullptr);
        return;
    }
    std::copy(job.bytes.begin(), job.bytes.end(), packet->data);
    hasAllocated_ = false;
    int sent = avcodec_send_packet(codec_.get(), packet.get());
    // EAGAIN means FFmpeg did not take the packet because output is waiting; the output is dropped
    // and the same packet sent again.
    if (sent == AVERROR(EAGAIN)) {
        dropDisplayOrderOutput();
        sent = avcodec_send_packet(codec_.get(), packet.get());
    }
    dropDisplayOrderOutput();
    // A packet without a picture slice asks for no buffer and is answered as failed with a null
    // picture.
    Picture picture = sent >= 0 && hasAllocated_ ? pictureOfFrame(job.frameInfo) : nullptr;
    av_frame_unref(allocated_.get());
    hasAllocated_ = false;
    const int status = picture ? kHardwareDecodeOK : kHardwareDecodeFailed;
    configuration_.callback(configuration_.callbackContext, job.frameInfo, status, 0, std::move(picture));
}

// The frame's own picture, at the stream's display size, marked with the
// frame's time stamps.
Picture FfmpegDecodingOrderDecoder::pictureOfFrame(const QVariantMap& frameInfo) {
    AVFrame& decoded = *allocated_;
    // The buffer can have the larger coded size: a 1080-row movie stored as 1088 rows is cut to
    // 1080 here. The configured size serves when the codec's is 0.
    decoded.width = std::min(decoded.width, codec_->width > 0 ? codec_->width : configuration_.width);
    decoded.height = std::min(decoded.height, codec_->height > 0 ? codec_->height : configuration_.height);
    Picture picture = backEnd_->picture(decoded);
    if (!picture) return nullptr;
    // A missing key gives AV_NOPTS_VALUE, because 0 would be a real time.
    picture->pts = infoNumber(frameInfo, kMyPTSKey, AV_NOPTS_VALUE);
    picture->pkt_dts = infoNumber(frameInfo, kMyDTSKey, AV_NOPTS_VALUE);
    return picture;
}

void FfmpegDecodingOrderDecoder::dropDisplayOrderOutput() {
    while (avcodec_receive_frame(codec_.get(), output_.get()) >= 0) av_frame_unref(output_.get());
}
