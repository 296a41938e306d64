#pragma once
// The texts the executable builder shows in the output tab (GBK in the program).
namespace lumo {

inline constexpr const char* kCompilingProgram = "正在编译现行Lumo程序...";
inline constexpr const char* kCompileSucceeded = "编译现行Lumo程序成功";
inline constexpr const char* kCompileFailed = "编译现行Lumo程序失败！";
inline constexpr const char* kDllChoiceCancelled = "用户放弃编译操作";
inline constexpr const char* kInternalError = "内部错误!";
inline constexpr const char* kLibraryNotStored = "将支持库“%s”编译进EXE文件失败";
inline constexpr const char* kMp3RuntimeNotStored = "不能读取或压缩MP3辅助支持库“mp3.run”";
inline constexpr const char* kOdbcRuntimeNotStored = "不能读取或压缩ODBC辅助支持库“odbcdb.run”";
inline constexpr const char* kProgramNeverSaved =
    "当前Lumo程序未保存，因而无法找到欲存放进此程序的DLL文件，请先保存程序";
inline constexpr const char* kDllNotStored = "读取或压缩欲保存进EXE文件的DLL文件“%s”失败";
inline constexpr const char* kSmallIconWarning = "警告：置入 16 X 16 的 16 色小图标失败";
inline constexpr const char* kLargeIconWarning = "警告：置入 32 X 32 的 16 色大图标失败";
inline constexpr const char* kWaitingForOutputName = "等待用户输入欲编译到的 .EXE 可执行文件名";
inline constexpr const char* kOutputNameTitle = "请输入欲编译到的 .EXE 可执行文件名：";
inline constexpr const char* kOutputNameFilter = "可执行文件(*.exe)|*.exe";
inline constexpr const char* kOutputSaveCancelled = "用户放弃编译保存操作";
inline constexpr const char* kWritingExecutable = "正在写出可执行文件";
inline constexpr const char* kExecutableWritten = "写出可执行文件成功";
// Modules are linked into a program before it is built; programs that import modules cannot be
// built until the module linker exists, and say so instead of building without them.
inline constexpr const char* kModulesNotLinkable =
    "本程序引用了模块，而模块连接在本版本中尚不可用，因此无法编译。";

// The DLL selection dialog.
inline constexpr const char* kDllDialogTitle = "请选择欲存放到编译文件中的外部DLL文件:";
inline constexpr const char* kDllDialogText =
    "本程序中的DLL命令使用了以下外部DLL动态连接库文件，请问是否将它们存放到编译后的EXE文件内？";

}  // namespace lumo
