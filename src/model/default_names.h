#pragma once
// Names the system proposes for new items (passed through UniqueName) and the names with a
// special meaning.
namespace lumo {

inline constexpr const char* kDefaultUserTypeName = "数据类型1";
inline constexpr const char* kDefaultContainerName = "容器1";
inline constexpr const char* kDefaultSubprogramName = "子程序1";
inline constexpr const char* kDefaultProgramSetName = "程序集1";
inline constexpr const char* kDefaultWindowProgramSetName = "窗口程序集1";
inline constexpr const char* kDefaultReportProgramSetName = "报表程序集1";
inline constexpr const char* kDefaultDllCommandName = "DLL命令1";
inline constexpr const char* kDefaultWindowName = "窗口1";
inline constexpr const char* kDefaultReportName = "报表1";
inline constexpr const char* kDefaultResourceName = "资源1";
inline constexpr const char* kDefaultConstantName = "常量1";
inline constexpr const char* kDefaultPictureName = "图片1";
inline constexpr const char* kDefaultSoundName = "声音1";

// The window loaded automatically after the program starts.
inline constexpr const char* kStartWindowItemName = "_启动窗口";
inline constexpr const char* kStartWindowRemark = "在程序启动后自动调入本窗口";
// The subprogram executed first after the program starts.
inline constexpr const char* kStartSubprogramItemName = "_启动子程序";
inline constexpr const char* kStartSubprogramRemark = "本子程序在程序启动后最先执行";
// The program set defining a module's public interface.
inline constexpr const char* kInterfaceSetName = "_接口程序集";
// The temporary test subprogram of a module, emptied before the module is compiled.
inline constexpr const char* kTemporarySubprogramName = "_临时子程序";

}  // namespace lumo
