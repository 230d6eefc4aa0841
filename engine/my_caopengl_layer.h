// MyCAOpenGLLayer: the FF-mode playback engine, one object for the whole run.
//
// The controller opens every movie through it (openMovieFile) and, in FF mode,
// starts its machinery: three workers (the packet thread reads the container,
// the pixel thread decodes pictures, the sample thread decodes audio), the audio
// output whose render callback is the playback clock, and the presenter (the
// VideoSurface asks canDraw/draw once per display refresh while asynchronous).
//
// Threads. "main" is the GUI thread (controller, opening, seeking, clean-up).
// "packet", "pixel" and "sample" are the workers (engine_worker.h: they touch
// engine state only while leased; with nothing to do they sleep until a queue,
// the rate or a stop wakes them). "render" is the audio output's callback
// thread, "draw" the presenter's, "hw" the hardware decoder's output callback.
// Every field says who writes it and which lock guards it. Fields written only
// while the workers are stopped (open, seek, clean-up) and read by the workers
// need no lock: starting a thread orders the writes before its reads.
//
// Locks. The 18 engine locks are NamedMutex members with the ranks of
// platform/named_mutex.h. Order, outer first: changeAudioMutex, seekMutex, then
// one queue, pool or holding lock; samplePoolMutex before sampleDataQueueMutex
// and enoughMutex; sampleDataQueueMutex before sampleCountMutex; enoughMutex
// before sampleCountMutex and startStopMutex; rateMutex before startStopMutex;
// drawVideoMutex before sampleCountMutex and bitmapDataQueueMutex. Never two of
// the queue locks (packet, picture, holding, sample) at once. A worker holds its
// thread lock (packetThreadMutex, bitmapDataThreadMutex, sampleDataThreadMutex)
// whenever it runs, except inside EngineWorker::unleased. The workers'
// wake-ups (worker_wake_up.h) lock only themselves, under any of these.
//
// Names. Fields and operations carry the names the rest of the player uses. A
// field behind a property accessor of the same name carries a trailing
// underscore (tracks_ behind tracks()).
#pragma once

#include "engine/engine_worker.h"
#include "engine/ffmpeg_handles.h"
#include "engine/hardware_picture_order.h"
#include "engine/media_payloads.h"
#include "engine/media_queue.h"
#include "engine/picture_memory_budget.h"
#include "platform/named_mutex.h"
// decoding, output and presentation
#include "engine/playback_statistics.h"
#include "engine/video_conversion_swscale.h"
#include "platform/audio_output_unit.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class AudioOutputUnit;       // platform/audio_output_unit.h
class HardwareH264Decoder;   // the hardware decoder interface
class PictureRenderer;       // engine/picture_renderer.h
class AudioSampleConverter;  // engine/audio_sample_converter.h
class VideoConversionStage;  // engine/video_conversion_stage.h
class QOpenGLContext;

// Channels the per-channel sample queues and pools hold.
inline constexpr int kMaxAudioChannels = 8;

// pixelFormatMode values: the picture layouts the engine converts itself.
inline constexpr std::int32_t kPixelFormatModeOther = 0;
inline constexpr std::int32_t kPixelFormatMode420_8 = 42010;
inline constexpr std::int32_t kPixelFormatMode420_8Interlaced = 42011;
inline constexpr std::int32_t kPixelFormatMode420_10 = 42020;
inline constexpr std::int32_t kPixelFormatMode444_10 = 44420;

// The silent output a video without sound plays on, whose frames are its clock.
inline constexpr double kSilentOutputRate = 48000.0;

// videoStartSec_ when the container tells none.
inline constexpr double kUnknownStartSec = 1.0e300;

// pictureSkipUntilSec when every decoded picture is shown.
inline constexpr double kNoPictureSkip = -1.0e300;

// flagMessPTS before the timestamp probe has run or decided.
inline constexpr std::int32_t kFlagMessPTSUnprobed = -100;

class MyCAOpenGLLayer {
public:
    MyCAOpenGLLayer();   // init
    ~MyCAOpenGLLayer();  // dealloc: cleanBeforeQuit
    MyCAOpenGLLayer(const MyCAOpenGLLayer&) = delete;
    MyCAOpenGLLayer& operator=(const MyCAOpenGLLayer&) = delete;

    // ---- opening and closing (main) ----

    // "+1000" or a failure code ("-2000: <FFmpeg text>." ... "-2010: ...").
    QString openMovieFile(const QString& path);
    void cleanBeforeOpenFile();
    void cleanBeforeQuit();
    void cleanVDADecoder();
    // The file's duration in seconds, or -100.0 when the engine cannot play it
    // (any thread: it opens the file on its own).
    static double durationSecOfMovieFile(const QString& path);

    // ---- playback and seeking (main) ----

    // Builds the output unit and starts the three workers after a successful
    // open; false when no output unit could be built.
    bool setDefaultOutputAndTimersBeforeStartWithVolume(float volume);
    // Creates the holding arrays when absent, then starts the three workers.
    void restartTimers();
    // Seeks to t seconds from the start of the file; leaves the workers stopped.
    void setCurrentTimeSec(double t, bool isOneFrame);
    // Seeks land on the picture asked for; with fast seeking, on a key frame
    // near it (the preference for slow machines).
    bool isFastSeeking() const { return isFastSeeking_; }
    void setIsFastSeeking(bool yes) { isFastSeeking_ = yes; }
    // Exactly 1.0 plays, exactly 0.0 pauses; other values are ignored.
    void setRate(double rate);
    double rate();  // any thread; takes rateMutex
    // Switches to another audio stream of `tracks` 1 s before the current
    // position; posts "MYOpenGLLayerAudioCodecError" and stays on the old
    // stream when the new one cannot be decoded.
    void changeAudioTrack(std::int32_t streamIndex);
    // The unit's volume; the volume last set when no unit exists (1.0 at first).
    // Both take startStopMutex.
    float volumeOfOutputUnit();
    void setVolume(float volume);
    // The clock in the stream time line, and the current audio stream's start
    // time (any thread; the clock takes sampleCountMutex).
    double currentTimeSec();
    double startTimeSec();

    // ---- decoding and window choices (main writes; workers and draw read) ----

    bool isUseH264Acc() const { return isUseH264Acc_; }  // main only, read at open
    void setIsUseH264Acc(bool yes) { isUseH264Acc_ = yes; }
    bool is10bitMode() const { return is10bitMode_.load(); }
    void setIs10bitMode(bool yes) { is10bitMode_.store(yes); }
    bool isResized() const { return isResized_.load(); }
    void setIsResized(bool yes) { isResized_.store(yes); }
    std::int32_t countAfterChangeScreen() const { return countAfterChangeScreen_.load(); }
    void setCountAfterChangeScreen(std::int32_t count) { countAfterChangeScreen_.store(count); }
    std::uint32_t displayID() const { return displayID_.load(); }
    void setDisplayID(std::uint32_t id) { displayID_.store(id); }
    // The surface draws continuously (set with the rate; the window code turns it
    // off around a live resize).
    void setAsynchronous(bool yes) { asynchronous.store(yes); }
    bool isAsynchronous() const { return asynchronous.load(); }

    // ---- the open movie (main reads, unless said otherwise) ----

    bool isMacSupportH264Acc() const { return isMacSupportH264Acc_.load(); }
    const QVariantMap& tracks() const { return tracks_; }
    // Whether the movie has a sound track (a video without one plays silent).
    bool hasSound() const { return audioStreamIdx >= 0; }
    // The stored duration; without one, the largest time read so far (it grows
    // as the file is read) and isDurationKnown() is false (any thread).
    double fileDurationSec() const;
    bool isDurationKnown() const { return isDurationKnown_; }
    std::int32_t pixelFormatMode() const { return pixelFormatMode_.load(); }
    std::int32_t flagMessPTS() const { return flagMessPTS_.load(); }
    bool isUglyKeyframe() const { return isUglyKeyframe_; }

    // ---- where playback stands (any thread: atomic reads, possibly stale) ----

    bool isRunningOutputUnit() const { return isRunningOutputUnit_.load(); }
    bool isAlsoHaveMovie() const { return isAlsoHaveMovie_.load(); }
    // The container has nothing more to read, every packet has been decoded
    // and every sample played: a cut-short file ends here, before its stated
    // duration.
    bool hasPlayedEverything() const;
    bool isSkipping() const { return isSkipping_.load(); }
    PlaybackStatistics::Figures playbackStatistics() const { return statistics.figures(); }

    // ---- presentation (draw) ----

    // context is null for an off-screen presenter that only asks; layerSize is
    // the surface's size in device pixels (the place of the platform's pixel
    // format argument). Times are unused.
    bool canDrawInCGLContext(QOpenGLContext* context, const QSize& layerSize, double layerTime = 0.0,
                             double displayTime = 0.0);
    void drawInCGLContext(QOpenGLContext* context, const QSize& layerSize, double layerTime = 0.0,
                          double displayTime = 0.0);
    // The surface's context is about to go away (context current).
    void surfaceWillLoseContext();

private:
    friend class EngineTestPeer;    // the engine tests read and set inner state through it
    friend class HardwareTestPeer;  // the hardware tests, likewise

    // ---- workers (main) ----

    void startPacketThread();
    void startPixelThread();
    void startSampleThread();
    void stopPacketThread();
    void stopPixelThread();
    void stopSampleThread();
    void createHoldingArraysWhenAbsent();

    // ---- one-frame display after a seek (main, workers stopped) ----

    void displayJustOneVideoFrame(double target);
    // What one packet of the one-frame display gave.
    enum class OneFrameStep { Shown, Decoded, Nothing };
    OneFrameStep decodingJustOneVideoFrameForNormal(AVPacket* packet, double fps);
    // The video stream's frame rate for pacing: average rate, else base rate,
    // else 25 (a stream may give 0/0 or x/0 for both).
    double videoFrameRate() const;

    // ---- queues (any thread; each operation takes its queue's lock) ----

    void addVideoPacket(AVPacket* packet);  // takes over the packet's data
    bool getVideoPacket(SharedPacket& packet);
    void removeVideoPacket();
    void removeAllVideoPackets();  // also gNextVideoFramePtsSec = 0.0
    void addAudioPacket(AVPacket* packet);
    bool getAudioPacket(SharedPacket& packet);
    void removeAudioPacket();
    void removeAllAudioPackets();

    void addPixelBuffer(Picture picture, double ptsSecBuffer);
    bool getPixelBuffer(Picture& picture, double& ptsSecBuffer);
    void removePixelBuffer();
    void removeAllPixelBuffers();

    void addHoldingPixelBuffer(Picture picture, double hPTSBuffer);
    void insertHoldingPixelBuffer(Picture picture, double hPTSBuffer);
    bool getHoldingPixelBuffer(Picture& picture);
    void removeHoldingPixelBuffer();
    void removeAllHoldingPixelBuffers();  // also releases holdingDTSMA

    void addHoldingPictureQueue(Picture picture);
    bool getHoldingPictureQueue(Picture& picture);
    void removeHoldingPictureQueue();
    void removeAllHoldingPictureQueue();  // also empties holdingFourByteQueue

    void addHoldingPictureStack(Picture picture);
    bool getHoldingPictureStack(Picture& picture);
    bool getReverseHoldingPictureStack(Picture& picture);
    void removeHoldingPictureStack();
    void removeReverseHoldingPictureStack();
    void removeAllHoldingPictureStack();  // also empties holdingFourByteStack

    void addBitmapData(SharedBytes data, double ptsSecData, std::int32_t width, std::int32_t height);
    bool getBitmapData(SharedBytes& data, double& ptsSecData, std::int32_t& width, std::int32_t& height);
    void removeBitmapData();
    void removeAllBitmapDatas();

    void addSampleData(SharedBytes data, std::int32_t bytesData, double ptsSecData, int forChannel);
    bool getSampleData(SharedBytes& data, std::int32_t& bytesData, double& ptsSecData, int forChannel);
    void removeSampleDataForChannel(int channel);
    // Also resets the clock counters to 0 and clears isEnoughSample.
    void removeAllSampleDatasForChannel(int channel);

    // Empties every channel's queue of a planar format, else channel 0's.
    void removeAllSampleDatas();
    // Frees the sample pools and sets their counters to 0 (under samplePoolMutex).
    void freeSamplePools();
    // Whether the current audio decoder's samples are planar (S16P, S32P, FLTP).
    bool isPlanarAudio() const;

    // ---- decoding, output and presentation ----

    // Pixel thread body of the software path (startPixelThread): loops with
    // worker.runLoop; runs avcodec calls through worker.unleased on its own
    // copies of vCodecCtx and the packet; idles while vCodecCtx is null.
    void addBitmapDataToQueueOnThreadOnlyOne(EngineWorker& worker);
    // Sample thread body (startSampleThread); same rules with aCodecCtx.
    void addSampleToQueueOnThreadOnlyOne(EngineWorker& worker);
    // Converts a decoded frame; while isSeekingVideo it becomes the kept bitmap.
    // Called by the pixel thread and, with ptsSec 0.0, by the one-frame display.
    void addBitmapDataToQueueWithAVFrame(AVFrame* frame, double ptsSec, double fps);
    // Builds the output unit for the current audio decoder, not started (main).
    bool setDefaultOutputAUWithVolume(float volume);
    AudioStreamFormat outputFormatOfDecoder() const;
    // When a unit exists: clears isRunningOutputUnit, stops, resets and disposes
    // of it and forgets it (clean-up, seek, audio track change; main).
    void disposeOutputUnit();
    // The rate the clock counts at (any thread).
    double clockSampleRate() const;
    // Lets the presenter drop its drawing context and colour space; the clean-up
    // calls it holding drawVideoMutex. It also starts the next movie's figures.
    void releaseDrawingContext();
    // Under startStopMutex (sample thread, main, render callback).
    void startOutputUnit();
    void stopOutputUnit();
    // The render callback's work (render thread): n frames into one buffer
    // per source channel; buffer 0 marked empty when it delivers silence.
    int callbackUpdateAudioFrameInNumberFrames(int frames, AudioBufferList& list);

    // ---- hardware H.264 decoding and reordering ----
    // The hardware decoder (hardware_h264_decoder.h) answers in decoding order;
    // the engine puts its pictures back into display order, by PTS when the
    // timestamp probe found the time stamps sound (flagMessPTS 0), else by the
    // picture order count of the slice headers (by picture type where none can
    // be read), and times them with their own PTS when sound, else with the
    // decoding time stamps received.

    // Creates the decoder for the open video stream (main, at open).
    bool tryCreateVDADecoder();
    // The decoder's output callback (hw): context is the engine.
    static void vdaDecoderOutputCallback(void* context, const QVariantMap& frameInfo, int status,
                                         std::uint32_t flags, Picture imageBuffer);
    // The timestamp probe on a private open of the file: sets flagMessPTS (main, at open).
    void checkPTS(const QString& path);
    // Flushes the decoder, discarding pending pictures (seek).
    void flushVDADecoder();
    // One picture for the one-frame display after a seek (main, workers stopped).
    bool decodingJustOneVideoFrameForVDADecoder(AVPacket* packet);
    void addBitmapDataToQueueUsingVDADecoderOnThreadOnlyOne(EngineWorker& worker);
    // The picture-type text of a packet of the open video stream (pixel, main).
    QString pictureTypeFromPacketData(const std::uint8_t* data, int size);
    // The output callback's work (hw): the picture of one submitted frame.
    void callbackAddBitmapDataToQueueWithCVImageBufferRef(Picture imageBuffer, const QVariantMap& frameInfo);
    // The two reorderings and the merge (hw).
    void properImageBufferAndPTS(Picture picture, std::int64_t pts, std::int64_t dts);
    void properImageBuffer(Picture picture, std::int64_t pts, std::int64_t dts, const QString& pic);
    void useAllBQueuePStack();
    // Reordering by picture order count, taken instead of the picture types
    // whenever the slice header gives one (hw).
    void properImageBufferByPictureOrder(Picture picture, std::int64_t dts, PictureOrder order);

    // ---- opening steps (main) ----
    QString openStreamsAndDecoders(const QString& path);
    QString openDecoders();
    QString openFirstAudioDecoder();
    void chooseStreams();
    void decideHardwareDecoding(const QString& path);
    void describeTracks();
    void warnAboutPixelFormat(const QString& name);
    // Sizes the decoder's threads and the bitmap queue by the picture budget;
    // the "-2010" failure when the pictures cannot be shown, else empty.
    QString fitPicturesIntoBudget();
    // The same refusal by the size the container states, before the stream probe.
    QString refusalOfStatedPictureSize() const;
    // clean-up steps (main)
    void emptyPictureQueuesAndHolding();
    void closeCodecsAndContainer();
    void releaseKeptPicture();
    void stopAllWorkers();
    // A worker that had to be given up may still be inside FFmpeg calls on the
    // movie's contexts: the engine lets go of them and never uses them again.
    void forgetMovieAfterLostWorker();
    void stopWorker(std::unique_ptr<WorkerThread>& thread, const std::function<void()>& onCancel = {});
    // seek steps (main, under seekMutex)
    bool hasOpenVideoStream() const;
    double seekContainerBeforeTarget(double target);
    double seekContainerNearKeyFrame(double target);
    bool seekVideoStreamBackward(double sec);
    void rewindContainerToStart();
    void emptyEverythingForSeek();
    // one-frame display steps (main, under seekMutex)
    enum class OneFrameRead { Shown, EndOfStream, GaveUp, Failed, LandedAfterTarget };
    OneFrameRead readOnToPictureAt(double target, bool mayStartEarlier);
    void queueAudioPacketFrom(AVPacket* packet, double target);
    void showLastPictureBeforeTarget();
    void showSeekPicture(AVFrame* frame, double fps);
    // A decoded picture's time on the stream time line; NaN when it has none (any thread).
    double pictureStreamTimeSec(const AVFrame& frame) const;
    // packet thread (packet)
    void addPacketOnThreadOnlyOne(EngineWorker& worker);
    WorkerPass packetThreadPass(EngineWorker& worker);
    void routePacket(AVPacket* packet);
    // Moves the duration estimate of a file without a stored duration (packet, main).
    void noteReadTime(const AVPacket& packet);
    // Pictures or sample frames left before the end; unbounded without a stored duration.
    std::int64_t unitsLeftBeforeEnd(double unitsPerSec, double fromUnits);

    // ---- the 18 locks ----
    NamedMutex videoPacketQueueMutex{"videoPacketQueue", lock_rank::queue};
    NamedMutex audioPacketQueueMutex{"audioPacketQueue", lock_rank::queue};
    NamedMutex packetThreadMutex{"packetThread", lock_rank::threadLifetime};
    NamedMutex bitmapDataQueueMutex{"bitmapDataQueue", lock_rank::queue};
    NamedMutex bitmapDataThreadMutex{"bitmapDataThread", lock_rank::threadLifetime};
    NamedMutex holdingBitmapDataQueueMutex{"holdingBitmapDataQueue", lock_rank::queue};
    NamedMutex holdingPictureQueueMutex{"holdingPictureQueue", lock_rank::queue};
    NamedMutex holdingPictureStackMutex{"holdingPictureStack", lock_rank::queue};
    NamedMutex sampleDataQueueMutex{"sampleDataQueue", lock_rank::queue};
    NamedMutex sampleDataThreadMutex{"sampleDataThread", lock_rank::threadLifetime};
    NamedMutex samplePoolMutex{"samplePool", lock_rank::samplePool};
    NamedMutex startStopMutex{"startStopMutex", lock_rank::startStop};
    NamedMutex enoughMutex{"enoughMutex", lock_rank::enough};
    NamedMutex rateMutex{"rate", lock_rank::rate};
    NamedMutex seekMutex{"seek", lock_rank::seek};
    NamedMutex changeAudioMutex{"changeAudio", lock_rank::changeAudio};
    NamedMutex drawVideoMutex{"drawVideo", lock_rank::drawVideo};
    NamedMutex sampleCountMutex{"sampleCount", lock_rank::sampleCount};

    // ---- media and decoders: written by main with the workers stopped ----
    FormatContextRef pFormatCtx;         // the open container
    CodecContextRef vCodecCtx;           // chosen video stream's decoder context
    CodecContextRef aCodecCtx;           // current audio stream's decoder context
    const AVCodec* vCodec = nullptr;
    const AVCodec* aCodec = nullptr;
    SharedFrame vFrame;                  // pixel thread's decode target; bitmapDataThreadMutex
    struct OneFrameSearch {
        double pictureFromSec = 0.0;  // the first picture time that may be shown
        bool hasKeyPicture = false;   // a key picture has come out of the decoder
        FramePtr lastBeforeTarget;    // shown when the stream ends before the target
    };
    OneFrameSearch oneFrame;             // one-frame display (main)
    std::int32_t videoStreamIdx = -1;
    std::int32_t audioStreamIdx = -1;    // changed by the audio track change (main)
    std::vector<int> audioStreamIndexes; // every audio stream, in index order
    double fileDurationSec_ = 0.0;
    bool isDurationKnown_ = false;                // main at open
    double durationOriginSec_ = 0.0;              // the start the estimate counts from (main at open)
    std::atomic<double> largestReadSec_{0.0};     // packet; main with workers stopped
    double videoStartSec_ = kUnknownStartSec;  // the video stream's first picture time (main, at open)
    QVariantMap tracks_;                 // empty when no movie is described

    // ---- decoding choices and flags ----
    bool isUseH264Acc_ = true;                        // main
    std::atomic<bool> is10bitMode_{true};             // main writes; pixel, draw read
    std::atomic<bool> isMacSupportH264Acc_{false};    // main writes at open and clean-up
    std::shared_ptr<HardwareH264Decoder> decoder;     // main creates and destroys
    std::int32_t naluSizeByteInExtraData = 0;
    std::atomic<std::int32_t> countVDA{0};            // pixel and hw
    std::atomic<std::int32_t> flagMessPTS_{kFlagMessPTSUnprobed};  // reset under holdingBitmapDataQueueMutex
    std::atomic<std::int32_t> pixelFormatMode_{kPixelFormatModeOther};  // main at open; pixel (42011)
    bool isUglyKeyframe_ = false;
    std::int32_t audioBytesPerChannel = 2;
    std::int32_t audioOutputChannels = 2;             // written when the unit is built
    std::atomic<bool> isQuad{false};
    bool isFrameSizeZero = false;                     // sample thread
    std::int32_t countAudioDecodingError = 0;         // sample thread

    // ---- playback state ----
    std::atomic<double> rate_{0.0};                   // written under rateMutex; read anywhere
    std::atomic<bool> isAlsoHaveMovie_{false};
    std::atomic<bool> isRunningOutputUnit_{false};    // written under startStopMutex
    // The packet thread's read found the end (or the file's truncation); main
    // clears it with the workers stopped (open, seek).
    std::atomic<bool> isContainerExhausted{false};
    std::atomic<bool> isSkipping_{false};             // draw
    std::int64_t gOutputtedSampleCount = 0;           // sampleCountMutex; the clock
    std::int64_t gReadedSampleCount = 0;              // sampleCountMutex
    std::atomic<double> gNextVideoFramePtsSec{0.0};   // pixel, hw; main with workers stopped
    bool isEnoughSample = false;                      // enoughMutex
    std::atomic<bool> isSeekingVideo{false};          // main sets; draw and one-frame clear
    std::atomic<bool> isSeekingAudio{false};          // main sets; sample clears
    std::atomic<double> seekingMovieTimeSec{0.0};     // main with workers stopped; pixel
    // Pictures before this are decoded but never shown (a seek without the
    // one-frame display); kNoPictureSkip once one at or after it came out.
    std::atomic<double> pictureSkipUntilSec{kNoPictureSkip};  // main with workers stopped; pixel
    double audioSeekTargetSec = 0.0;                  // main with workers stopped; sample
    bool isFastSeeking_ = false;                      // main
    std::unique_ptr<WorkerThread> packetThread;       // main
    std::unique_ptr<WorkerThread> pixelThread;        // main
    std::unique_ptr<WorkerThread> sampleThread;       // main
    // What each worker sleeps on when it has nothing to do; made once, and every
    // worker thread keeps a share (a given-up one may still sleep on it). Any
    // thread notifies.
    // packet: a packet queue freed a slot; the rate changed.
    const std::shared_ptr<WorkerWakeUp> packetWakeUp = std::make_shared<WorkerWakeUp>();
    // pixel: a video packet arrived; a picture was shown or converted; the
    // hardware decoder answered; the rate changed; the container ran out.
    const std::shared_ptr<WorkerWakeUp> pixelWakeUp = std::make_shared<WorkerWakeUp>();
    // sample: an audio packet arrived; a block was played; the rate changed; the
    // container ran out.
    const std::shared_ptr<WorkerWakeUp> sampleWakeUp = std::make_shared<WorkerWakeUp>();
    // The packet thread's read found the end: the decoders drain what they hold.
    void noteContainerExhausted();

    // ---- queues ----
    MediaQueue<SharedPacket> videoPacketQueue{videoPacketQueueMutex};
    MediaQueue<SharedPacket> audioPacketQueue{audioPacketQueueMutex};
    MediaQueue<TimedPicture> pixelBufferQueue{bitmapDataQueueMutex};
    MediaQueue<TimedPicture> holdingPixelBufferQueue{holdingBitmapDataQueueMutex};
    MediaQueue<Picture> holdingPictureQueue{holdingPictureQueueMutex};
    PictureStack holdingPictureStack{holdingPictureStackMutex};
    MediaQueue<TimedBitmap> bitmapDataQueue{bitmapDataQueueMutex};
    std::array<MediaQueue<SampleBlock>, kMaxAudioChannels> sampleDataQueue{
        MediaQueue<SampleBlock>{sampleDataQueueMutex}, MediaQueue<SampleBlock>{sampleDataQueueMutex},
        MediaQueue<SampleBlock>{sampleDataQueueMutex}, MediaQueue<SampleBlock>{sampleDataQueueMutex},
        MediaQueue<SampleBlock>{sampleDataQueueMutex}, MediaQueue<SampleBlock>{sampleDataQueueMutex},
        MediaQueue<SampleBlock>{sampleDataQueueMutex}, MediaQueue<SampleBlock>{sampleDataQueueMutex}};
    // Reordering helpers of the hardware path; absent (nullopt) between a seek
    // or clean-up and the next restartTimers.
    std::optional<std::vector<double>> holdingDTSMA;   // holdingBitmapDataQueueMutex
    std::optional<QStringList> holdingFourByteQueue;   // holdingPictureQueueMutex
    std::optional<QStringList> holdingFourByteStack;   // holdingPictureStackMutex

    // ---- audio output ----
    std::shared_ptr<AudioOutputUnit> theOutputUnit;    // main builds and disposes
    std::array<SharedBytes, kMaxAudioChannels> samplePool;  // samplePoolMutex
    std::int32_t bytesSamplePool = 0;                  // samplePoolMutex
    std::int32_t offsetSamplePool = 0;                 // samplePoolMutex

    // ---- presentation ----
    std::atomic<bool> asynchronous{false};             // the surface draws continuously
    std::atomic<std::uint32_t> displayID_{0};          // window code (0: the primary screen)
    std::atomic<bool> isResized_{true};                // window code, clean-up; draw reads
    std::atomic<std::int32_t> countAfterChangeScreen_{0};
    Picture pixelBufferForTemp;                        // kept picture (hardware); bitmapDataQueueMutex
    SharedBytes bitmapDataForTemp;                     // kept bitmap (software); bitmapDataQueueMutex
    float frameWidth = 0.0f;                           // bitmapDataQueueMutex
    float frameHeight = 0.0f;                          // bitmapDataQueueMutex

    // ==== decoding, output and presentation: state ====
    // pixel thread
    // The pixel thread's pictures are converted by its VideoConversionStage
    // (a local of the thread body) and queued by the pixel thread itself.
    WorkerPass softwarePixelPass(EngineWorker& worker, VideoConversionStage& stage);
    bool isLatePacketToDrop(const AVPacket& packet);
    double pictureTimeOf(std::int64_t dts, std::int64_t pts);
    // Pixel thread: times a decoded frame and hands it to the stage; false when cancelled meanwhile.
    bool handOverDecodedPicture(EngineWorker& worker, VideoConversionStage& stage, AVFrame* frame);
    // Pixel thread: a picture a seek decodes on from its key frame to reach the target.
    bool isBeforeSeekTarget(const AVFrame& frame);
    // Pixel thread: queues what the stage has converted, whatever a seek waits for.
    void queueConvertedPictures(VideoConversionStage& stage);
    // Either thread: the conversion a decoded frame takes (the first interlaced
    // 8-bit picture switches the mode), and the bitmap of a decoded frame (null
    // when its layout is not the mode's).
    PictureConversion conversionOfDecodedFrame(const AVFrame* frame);
    SharedBytes bitmapOfDecodedFrame(AVFrame* frame);
    bool decodeVideoPacket(EngineWorker& worker, VideoConversionStage& stage, const SharedPacket& packet);
    WorkerPass drainVideoDecoderAtEnd(EngineWorker& worker, VideoConversionStage& stage);
    // Whether no more video packets are coming (both paths); bounds the next
    // sleep while it cannot tell yet.
    bool isVideoReadingOver(EngineWorker& worker);
    // Since when the pixel thread has found no packet to read; none while it
    // finds packets. Pixel thread; main with workers stopped.
    std::optional<std::chrono::steady_clock::time_point> videoStarvedSince;
    // What pictures become in the current pixel format mode and 10-bit setting.
    PictureConversion pictureConversionForMode() const;
    Yuv420pNormalizer yuv420pNormalizer;             // pixel thread (and one-frame display)
    int maxQueuedPictures = kMaxQueuedPictures;      // main at open; pixel thread (both paths)
    std::atomic<bool> isVideoDecoderDrained{false};  // pixel thread; main with workers stopped; render reads
    // sample thread
    WorkerPass samplePass(EngineWorker& worker);
    int sampleQueueTarget(int frameSize, int channels);
    bool decodeAudioPacket(EngineWorker& worker, const SharedPacket& packet);
    void queueAudioFrame(const AVFrame* frame, const AVPacket& packet);
    // The first decoded sound after a seek: one block per queue, their byte
    // size, and the bytes of one sample of all the channels a block holds.
    struct SoundBlocks {
        std::array<SharedBytes, kMaxAudioChannels>& blocks;
        int& size;
        int queues;
        int frameBytes;
    };
    // Re-bases the clock on it; false when it lies wholly before the target (sample thread).
    bool startSoundAtSeekTarget(SoundBlocks& sound, double& time);
    void queueLeadingSilence(const SoundBlocks& sound, double fromSec, std::int64_t samples);
    std::shared_ptr<AudioSampleConverter> sampleConverter;  // sample thread; main with workers stopped
    double nextAudioBlockSec = 0.0;                  // sample thread: where an undated block starts
    // audio track change (main, under changeAudioMutex)
    bool openAudioDecoderOfStream(std::int32_t streamIndex);
    void emptySampleQueuesKeepingClock();
    // render callback (render)
    int silencePath(int frames, AudioBufferList& list, std::unique_lock<NamedMutex>& enough);
    bool refillSamplePools(int need, int avail);
    void writeOutputFrames(int frames, AudioBufferList& list);
    // The format the unit was built for; the callback reads these, never the
    // decoder (which a track change replaces while a last callback may run).
    AudioStreamFormat outputFormat;                  // main when the unit is built, with it stopped
    bool outputIsPlanar = false;                     // same
    int poolCapacity = 0;                            // samplePoolMutex
    std::array<std::vector<std::uint8_t>, kMaxAudioChannels> stagingBuffers;  // render
    bool hasDeliveredSamples = false;                // render: since the unit was built
    float volumeWithoutUnit = 1.0f;                  // startStopMutex
    // presentation (draw)
    bool selectPictureForDrawing();
    std::shared_ptr<PictureRenderer> ciContext;      // drawVideoMutex; the drawing context
    std::shared_ptr<PictureRenderer> retiredContext; // drawVideoMutex; dropped off the draw thread
    QSize layerFrameSize;                            // drawVideoMutex
    Yuv420pNormalizer drawNormalizer;                // draw: hardware pictures to a bitmap
    PlaybackStatistics statistics;                   // its own lock
    // ==== end of decoding, output and presentation: state ====

    // ==== hardware H.264 decoding and reordering: state ====
    enum class HoldingRelease { One, UntilEmpty, Everything };
    // pixel thread
    WorkerPass hardwarePixelPass(EngineWorker& worker);
    WorkerPass releaseHeldPicturesAtEnd(EngineWorker& worker);
    bool submitFrameAndWait(EngineWorker& worker, const std::vector<std::uint8_t>& sample,
                            const QVariantMap& frameInfo);
    // The decoder's answer to a submitted frame (hw): the pixel thread, or the
    // one-frame display, waits for it on the pixel wake-up.
    void answerSubmittedFrame();
    // Sleeps on the pixel wake-up until answered() or stop() holds or the bound
    // passes; answers answered() (pixel thread unleased, or main with it stopped).
    bool waitForDecoderAnswer(const std::function<bool()>& answered, const std::function<bool()>& stop,
                              std::chrono::steady_clock::duration bound);
    // The packet as the decoder takes it (4-byte lengths); empty when it has no data.
    std::vector<std::uint8_t> sampleDataForDecoder(const AVPacket& packet) const;
    QVariantMap frameInformation(const AVPacket& packet);
    std::optional<PictureOrder> nextPictureOrder(const AVPacket& packet);
    // reordering (hw; the pixel thread at the end of the stream)
    void insertHoldingDTS(std::int64_t dts);
    // Answers the holding key (PTS or picture order count) of the last picture given out.
    std::optional<double> releaseHoldingPixelBuffers(HoldingRelease release, std::int64_t dts);
    void settleHeldPictures(bool keepTopReference);
    void moveQueuedBPicture();
    void moveStackPicture(bool fromTop);
    void releaseEverythingHeld();
    // Copied at decoder creation (main), read by hw: the callback touches no FFmpeg context.
    std::atomic<int> hardwareReorderDepth{0};
    AVRational hardwareVideoTimeBase{1, 1};
    PictureOrderCounter pictureOrderCounter;         // pixel thread; main at open and seek
    std::optional<std::int64_t> lastReleasedPictureOrder;  // hw; main at seek (no callback runs)
    std::atomic<bool> isHeldPicturesReleasedAtEnd{false};  // pixel thread; main with workers stopped; render reads
    // ==== end of hardware H.264 decoding and reordering: state ====
};
