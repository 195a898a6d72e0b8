/*
 * Command codes that the pull-down menu returns for choices with no key of their own. They all lie
 * above kBase, so they never clash with a key code, and MainLoop::dispatch hands them to the key
 * table like any key. The panel commands come in left and right pairs, and
 * MainLoop::updateMenuMarks looks up each pair by side when it sets the check marks.
 */
#pragma once

#include <cstdint>

// Command codes that only the pull-down menu returns (0x100000 + n). Each
// panel command has a left and a right form.
namespace MenuCode {
constexpr uint32_t kBase = 0x100000;
constexpr uint32_t kInfoLeft = 0x100000, kInfoRight = 0x100193;
// Sort keys name, extension, time, size, unsorted: first + key.
constexpr uint32_t kSortLeft = 0x100001, kSortRight = 0x100007;
// The five left sort codes are kSortLeft + 0..4 and are followed directly by kReverseLeft, and
// likewise on the right. updateMenuMarks marks sortBase + sortOrder % 5, and marks Reverse when
// sortOrder >= 5. For example, a left sortOrder of 7 checks kSortLeft + 2 (Time) and kReverseLeft.
constexpr uint32_t kReverseLeft = 0x100006, kReverseRight = 0x10000C;
// updateMenuMarks indexes its style table in this order: brief, full, wide, brief-wide, unix. That
// is panel.style 0 to 4. Tree is not one of these and is marked on its own.
constexpr uint32_t kBriefLeft = 0x10000D, kBriefRight = 0x10000E;
constexpr uint32_t kFullLeft = 0x10000F, kFullRight = 0x100010;
constexpr uint32_t kWideLeft = 0x100014, kWideRight = 0x100015;
constexpr uint32_t kBriefWideLeft = 0x100018, kBriefWideRight = 0x100019;
constexpr uint32_t kUnixLeft = 0x10001A, kUnixRight = 0x10001B;
constexpr uint32_t kTreeLeft = 0x100016, kTreeRight = 0x100017;
constexpr uint32_t kRereadLeft = 0x100013, kRereadRight = 0x10019B;
constexpr uint32_t kFilterLeft = 0x100012, kFilterRight = 0x10019C;
constexpr uint32_t kSelectGroup = 0x10006D, kUnselectGroup = 0x10006E, kInvertSelection = 0x10006F;
constexpr uint32_t kFileDateTime = 0x100071;
constexpr uint32_t kRestoreSelection = 0x100072;
constexpr uint32_t kEditAssociations = 0x1000D0;
constexpr uint32_t kEditUserMenu = 0x1000D1;
constexpr uint32_t kConfiguration = 0x10012C;
constexpr uint32_t kColours = 0x10012D;
constexpr uint32_t kHiddenFiles = 0x10012E;
constexpr uint32_t kPathPrompt = 0x10012F;
constexpr uint32_t kFullScreen = 0x100131;
constexpr uint32_t kClock = 0x100132;
constexpr uint32_t kTagDirectories = 0x100133;
constexpr uint32_t kSaveSetup = 0x100134;
constexpr uint32_t kConfirmations = 0x100135;
constexpr uint32_t kThousandSeparator = 0x100136;
constexpr uint32_t kRetainCount = 0x100137;
} // namespace MenuCode
