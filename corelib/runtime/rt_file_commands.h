#pragma once
// The core commands of the run time that work on disks, directories, open files and the
// environment (rt_file_commands.cpp); rt_commands.cpp lists them in the command table.
//
// Open files are numbered per run from 1; a number is never handed out twice in a run, and
// every file still open is closed when the run ends. A number the run never handed out ends
// the run with a run-time error; a number whose file was closed makes the commands do nothing
// and answer 假, an empty text or byte set, -1, or (是否在文件尾) 真.
#include "runtime/rt_machine.h"

namespace lumo::rt {

void ExecutableNameCommand(Machine& m, const NativeArgs& a, Slot* result);
void WriteEnvironmentCommand(Machine& m, const NativeArgs& a, Slot* result);

void DiskTotalSpaceCommand(Machine& m, const NativeArgs& a, Slot* result);
void DiskFreeSpaceCommand(Machine& m, const NativeArgs& a, Slot* result);
void MakeDirectoryCommand(Machine& m, const NativeArgs& a, Slot* result);
void RemoveDirectoryCommand(Machine& m, const NativeArgs& a, Slot* result);
void ChangeDirectoryCommand(Machine& m, const NativeArgs& a, Slot* result);
void CurrentDirectoryCommand(Machine& m, const NativeArgs& a, Slot* result);
void MoveFileCommand(Machine& m, const NativeArgs& a, Slot* result);
void RenameFileCommand(Machine& m, const NativeArgs& a, Slot* result);
void FindFileCommand(Machine& m, const NativeArgs& a, Slot* result);
void FileTimeCommand(Machine& m, const NativeArgs& a, Slot* result);
void FileSizeCommand(Machine& m, const NativeArgs& a, Slot* result);

void OpenFileCommand(Machine& m, const NativeArgs& a, Slot* result);
void CloseFileCommand(Machine& m, const NativeArgs& a, Slot* result);
void CloseAllFilesCommand(Machine& m, const NativeArgs& a, Slot* result);
void ReadBinCommand(Machine& m, const NativeArgs& a, Slot* result);
void WriteBinCommand(Machine& m, const NativeArgs& a, Slot* result);
void ReadTextCommand(Machine& m, const NativeArgs& a, Slot* result);
void WriteTextCommand(Machine& m, const NativeArgs& a, Slot* result);
void ReadLineCommand(Machine& m, const NativeArgs& a, Slot* result);
void WriteLineCommand(Machine& m, const NativeArgs& a, Slot* result);
void SeekCommand(Machine& m, const NativeArgs& a, Slot* result);
void SeekToBeginCommand(Machine& m, const NativeArgs& a, Slot* result);
void SeekToEndCommand(Machine& m, const NativeArgs& a, Slot* result);
void AtEndCommand(Machine& m, const NativeArgs& a, Slot* result);
void PositionCommand(Machine& m, const NativeArgs& a, Slot* result);
void FileLengthCommand(Machine& m, const NativeArgs& a, Slot* result);

}  // namespace lumo::rt
