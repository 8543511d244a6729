#pragma once

// The messages the window shows of its own (UTF-8), beside the status messages of the link
// (link/LinkProtocol.h). The singer's guide explains each.
namespace velmora::editor::texts
{

// The status line while no measurement has run: whether the player streams its reference.
inline constexpr const char* idleWithReference = "双路电平监测中。在播放器点击「Ai识别推荐伴奏音量」，开始生成本曲建议。";
inline constexpr const char* idleWithoutReference = "宿主人声可直接监测。播放器接入持续参考流后，青蓝色曲线会显示原唱干声。";

// The player's badge in the header.
inline constexpr const char* badgeWaiting = "等待播放器参考";
inline constexpr const char* badgeConnected = "播放器已连接";
inline constexpr const char* badgePaused = "播放器已暂停";

// The chart before any level has come.
inline constexpr const char* emptyChart = "等待音频 · 连接播放器后显示双路电平曲线";

// The heading above the result: measuring ("正在分析 · 12.3 / 20 秒"), done, or neither.
inline constexpr const char* headingMeasuring = "正在分析 · ";
inline constexpr const char* headingComplete = "伴奏建议已生成";
inline constexpr const char* headingOtherwise = "伴奏音量推荐";

inline constexpr const char* every[] = { idleWithReference, idleWithoutReference, badgeWaiting, badgeConnected, badgePaused,
                                         emptyChart, headingMeasuring, headingComplete, headingOtherwise };

} // namespace velmora::editor::texts
