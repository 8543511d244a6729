#pragma once

#include <juce_core/juce_core.h>

namespace velmora::link
{

inline constexpr int kProtocolVersion = 1;
inline constexpr int kMonitorVersion = 1;
inline constexpr const char* kProduct = "Velmora";
inline constexpr const char* kVersion = VELMORA_VERSION; // project(Velmora VERSION ...)
inline constexpr const char* kReferenceMetric = "rms_dbfs_raw_100ms";
inline constexpr const char* kLoopbackAddress = "127.0.0.1";

inline constexpr int kFirstPort = 39840;
inline constexpr int kLastPort = 39855;
inline constexpr int kMaxPayloadBytes = 8191; // a read that fills 8192 bytes may have been cut
inline constexpr int kMaxIdentifierCodePoints = 128;
inline constexpr double kMaxSeq = 9007199254740991.0; // 2^53 - 1, exact in a double
inline constexpr double kShortestMeasurementSeconds = 10.0, kLongestMeasurementSeconds = 60.0;

// A code and its Chinese text, as the player and the editor show them.
struct CodedMessage
{
    const char* code;
    const char* message; // UTF-8

    juce::String codeText() const { return juce::String(code); }
    juce::String messageText() const { return juce::String::fromUTF8(message); }
};

// The "type" of every message: the six a player sends, then the three the plug-in answers with.
namespace messageType
{
inline constexpr const char *discover = "discover", *monitor = "monitor", *start = "start";
inline constexpr const char *poll = "poll", *cancel = "cancel", *reference = "reference";
inline constexpr const char *status = "status", *hello = "hello", *error = "error";
} // namespace messageType

// The states of a measurement.
namespace state
{
inline constexpr const char* idle = "idle";
inline constexpr const char* measuring = "measuring";
inline constexpr const char* complete = "complete";
inline constexpr const char* error = "error";
inline constexpr const char* cancelled = "cancelled";
} // namespace state

// Every code and message of the link: the status of a measurement and the error replies.
namespace texts
{
inline constexpr CodedMessage idle { "idle", "等待播放器连接。请将插件放在人声与混响汇总总线末端。" };
inline constexpr CodedMessage measuring { "measuring", "正在检测，请保持正常演唱和音量设置。" };
inline constexpr CodedMessage cancelledByPlayer { "cancelled", "已取消检测。" };
inline constexpr CodedMessage cancelledInPlugin { "cancelled", "已在插件中取消检测。" };

inline constexpr CodedMessage contextChangedByMonitor { "context_changed", "歌曲或播放链路已改变，请重新检测。" };
inline constexpr CodedMessage contextChangedByReference { "context_changed", "歌曲、播放位置或音量链路已改变，请重新检测。" };
inline constexpr CodedMessage playbackStoppedByMonitor { "playback_stopped", "播放已暂停，请重新检测。" };
inline constexpr CodedMessage playbackStoppedByReference { "playback_stopped", "播放已暂停或停止，请播放歌曲后重新检测。" };
inline constexpr CodedMessage audioOverrun { "audio_overrun", "分析队列溢出，请减轻宿主负载后重试。" };
inline constexpr CodedMessage noAudio { "no_audio", "没有收到机架音频，请检查插件是否启用以及总线路由。" };
inline constexpr CodedMessage noVocal { "no_vocal", "没有检测到有效人声，请检查麦克风和人声门限，再正常演唱。" };
inline constexpr CodedMessage vocalTooShort { "vocal_too_short", "有效演唱不足 5 秒，请连续唱一段主歌或副歌后重试。" };
inline constexpr CodedMessage noReferenceVocal { "no_reference_vocal", "没有收到有效的分离人声参考，请避开前奏并检查播放器联动。" };
inline constexpr CodedMessage overlapTooShort { "overlap_too_short", "与分离人声重合的有效演唱不足 5 秒，请跟随歌曲连续演唱。" };
inline constexpr CodedMessage audioLost { "audio_lost", "机架音频处理已停止，请重新检测。" };
inline constexpr CodedMessage referenceLost { "reference_lost", "分离人声参考已断开，请重新检测。" };
inline constexpr CodedMessage clipping { "clipping", "检测到人声总线接近或超过满刻度，请降低增益后重新检测。" };
inline constexpr CodedMessage settingsChanged { "settings_changed", "检测设置已改变，请重新检测。" };
inline constexpr CodedMessage portUnavailable { "port_unavailable", "本机联动端口 39840–39855 均不可用。" };

inline constexpr CodedMessage invalidIdentifiers { "invalid_request", "缺少有效的检测、歌曲、链路或客户端标识。" };
inline constexpr CodedMessage invalidStart { "invalid_request", "需要播放中的分离人声、有效音量曲线和 10–60 秒检测时长。" };
inline constexpr CodedMessage invalidCurve { "invalid_curve", "伴奏音量曲线无效。" };
inline constexpr CodedMessage sessionConflict { "session_conflict", "检测标识已被其他客户端使用。" };
inline constexpr CodedMessage busy { "busy", "插件正在检测，请等待或取消当前检测。" };
inline constexpr CodedMessage monitorBusy { "monitor_busy", "另一播放器已连接到实时图表，请先断开它或等待连接超时。" };
inline constexpr CodedMessage sessionMismatch { "session_mismatch", "客户端或检测标识不匹配。" };

// Every one of them, for the documents that must list them all.
inline constexpr const CodedMessage* every[] = {
    &idle, &measuring, &cancelledByPlayer, &cancelledInPlugin, &contextChangedByMonitor, &contextChangedByReference,
    &playbackStoppedByMonitor, &playbackStoppedByReference, &audioOverrun, &noAudio, &noVocal, &vocalTooShort,
    &noReferenceVocal, &overlapTooShort, &audioLost, &referenceLost, &clipping, &settingsChanged, &portUnavailable,
    &invalidIdentifiers, &invalidStart, &invalidCurve, &sessionConflict, &busy, &monitorBusy, &sessionMismatch,
};
} // namespace texts

// The texts of a completed measurement, with P, D and S written with one decimal.
namespace completion
{
inline constexpr CodedMessage recommended { "recommended", "建议伴奏音量设为 " };
inline constexpr const char* recommendedTail = "%。";
inline constexpr CodedMessage reduceVocal { "reduce_vocal", "建议伴奏设为 100%，并将人声与混响总线整体降低 " };
inline constexpr const char* reduceVocalTail = " dB。";
inline constexpr const char* spreadHead = " 电平差波动 ";
inline constexpr const char* spreadTail = " dB，请试听复核。";
} // namespace completion

} // namespace velmora::link
