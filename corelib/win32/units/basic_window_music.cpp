/*
 * Recognises WAV and MIDI data by walking their chunk headers within the data's bounds, then plays
 * it for one window. WAV plays from a private copy in memory through PlaySoundW. MIDI is written
 * to a temporary file and played by the MCI sequencer. Play always calls Stop first. Stop silences
 * the process-wide WAV player only if this object started the current sound, closes the MCI device
 * and deletes the temporary file. A looping MIDI piece restarts only when the owner window passes
 * MM_MCINOTIFY to Notified.
 */
#include "win32/units/basic_window_music.h"

#include <mmsystem.h>

#include <cstring>

#include "base/le.h"

namespace lumo::units::win32 {

namespace {

// Compares exactly four bytes. The literal's fifth char is its terminating zero and is never
// compared.
bool Tag(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

// MIDI stores its lengths big-endian, while the WAV chunks are read with LoadLE32.
uint32_t LoadBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool IsWave(const uint8_t* p, size_t size) {
  if (size < 12 || !Tag(p, "RIFF") || !Tag(p + 8, "WAVE")) return false;
  const uint32_t riff = LoadLE32(p + 4);
  // The RIFF size counts the bytes after the first 8, so it must cover at least the WAVE tag and
  // fit in the data. For example, 44 bytes of data allow a size of up to 36.
  if (riff < 4 || riff > size - 8) return false;
  const size_t end = 8 + size_t(riff);
  bool format = false;
  // Each chunk is an 8-byte header (tag, then little-endian length) followed by its body. The walk
  // stops when fewer than 8 bytes remain before the RIFF end.
  for (size_t at = 12; at + 8 <= end;) {
    const uint32_t length = LoadLE32(p + at + 4);
    // The comparison is written as a subtraction so that a huge length cannot overflow. The loop
    // condition already guarantees that at + 8 <= end.
    if (length > end - at - 8) return false;
    const uint8_t* body = p + at + 8;
    if (Tag(p + at, "fmt ")) {
      // A body of at least 16 bytes keeps the reads at offsets 2 (channels), 4 (sample rate) and
      // 12 (block align) inside it.
      if (length < 16) return false;
      const uint16_t channels = LoadLE16(body + 2), blockAlign = LoadLE16(body + 12);
      if (channels == 0 || LoadLE32(body + 4) == 0 || blockAlign == 0) return false;
      format = true;
    } else if (Tag(p + at, "data")) {
      return format;  // the samples follow their format
    }
    // Odd-length bodies are followed by one pad byte. A 5-byte chunk advances by 8 + 5 + 1 = 14.
    at += 8 + size_t(length) + (length & 1);
  }
  return false;
}

bool IsMidi(const uint8_t* p, size_t size) {
  // 14 bytes is the 8-byte MThd header plus the 6-byte minimum header body.
  if (size < 14 || !Tag(p, "MThd")) return false;
  const uint32_t header = LoadBE32(p + 4);
  if (header < 6 || header > size - 8) return false;
  const uint16_t format = uint16_t((p[8] << 8) | p[9]), tracks = uint16_t((p[10] << 8) | p[11]);
  if (format > 2 || tracks == 0) return false;
  const size_t at = 8 + size_t(header);
  // Only the first MTrk chunk, which must directly follow the header body, is checked. Its length
  // must fit in what remains.
  if (size - at < 8 || !Tag(p + at, "MTrk")) return false;
  return LoadBE32(p + at + 4) <= size - at - 8;
}

// The process's WAV player plays one sound at a time: the music that started it last.
const WindowMusic* g_wavePlayer = nullptr;

}  // namespace

MusicKind MusicKindOf(const std::string& data) {
  const auto* p = reinterpret_cast<const uint8_t*>(data.data());
  if (IsWave(p, data.size())) return MusicKind::kWave;
  if (IsMidi(p, data.size())) return MusicKind::kMidi;
  return MusicKind::kNone;
}

bool WindowMusic::Play(HWND owner, const std::string& data, int32_t times) {
  Stop();
  // Any earlier music is already stopped, so kPlayNever leaves silence. Any value other than
  // kPlayLoop plays once.
  if (times == kPlayNever) return false;
  loop_ = times == kPlayLoop;
  owner_ = owner;
  switch (MusicKindOf(data)) {
    case MusicKind::kWave: {
      // PlaySoundW with SND_ASYNC reads the bytes while it plays, so it gets data_, which lives as
      // long as the sound does, rather than the caller's string.
      data_ = data;
      const DWORD flags = SND_MEMORY | SND_ASYNC | SND_NODEFAULT | (loop_ ? SND_LOOP : 0);
      wave_ = PlaySoundW(reinterpret_cast<LPCWSTR>(data_.data()), nullptr, flags) != FALSE;
      // Recording ownership lets another WindowMusic's Stop leave this sound alone.
      if (wave_) g_wavePlayer = this;
      else data_.clear();
      return wave_;
    }
    case MusicKind::kMidi: {
      wchar_t folder[MAX_PATH], file[MAX_PATH];
      if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"lmi", 0, file)) return false;
      // The path is stored before writing so that every failure path below, through Stop, deletes
      // the file that GetTempFileNameW just created.
      midiFile_ = file;
      HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
      DWORD written = 0;
      const bool saved = h != INVALID_HANDLE_VALUE && WriteFile(h, data.data(), DWORD(data.size()), &written, nullptr) &&
                         written == data.size();
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      MCI_OPEN_PARMSW open{};
      open.lpstrDeviceType = L"sequencer";
      open.lpstrElementName = midiFile_.c_str();
      if (!saved || mciSendCommandW(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, DWORD_PTR(&open)) != 0) {
        Stop();
        return false;
      }
      // The device is recorded before MCI_PLAY so that a failing play still closes it in Stop.
      midiDevice_ = open.wDeviceID;
      MCI_PLAY_PARMS play{};
      play.dwCallback = DWORD_PTR(owner_);
      if (mciSendCommandW(midiDevice_, MCI_PLAY, owner_ ? MCI_NOTIFY : 0, DWORD_PTR(&play)) != 0) {
        Stop();
        return false;
      }
      return true;
    }
    case MusicKind::kNone:
      return false;
  }
  return false;
}

void WindowMusic::Notified(WPARAM flags, LPARAM device) {
  // Notifications for other devices, and aborted or superseded passes, are ignored. Only a pass
  // that ended by itself counts.
  if (midiDevice_ == 0 || uint32_t(device) != midiDevice_ || flags != MCI_NOTIFY_SUCCESSFUL) return;
  if (!loop_) {
    Stop();
    return;
  }
  MCI_SEEK_PARMS seek{};
  mciSendCommandW(midiDevice_, MCI_SEEK, MCI_SEEK_TO_START, DWORD_PTR(&seek));
  MCI_PLAY_PARMS play{};
  play.dwCallback = DWORD_PTR(owner_);
  // The owner is known to exist here, since a notification arrived, so MCI_NOTIFY is always
  // requested again for the next pass.
  if (mciSendCommandW(midiDevice_, MCI_PLAY, MCI_NOTIFY, DWORD_PTR(&play)) != 0) Stop();
}

void WindowMusic::Stop() {
  if (wave_ && g_wavePlayer == this) {
    PlaySoundW(nullptr, nullptr, 0);
    g_wavePlayer = nullptr;
  }
  wave_ = false;
  // The copy is freed only after the sound using it was silenced above.
  data_.clear();
  if (midiDevice_) {
    mciSendCommandW(midiDevice_, MCI_STOP, MCI_WAIT, 0);
    // The device is closed before its file is deleted, because the open device may still hold that
    // file.
    mciSendCommandW(midiDevice_, MCI_CLOSE, MCI_WAIT, 0);
    midiDevice_ = 0;
  }
  if (!midiFile_.empty()) {
    DeleteFileW(midiFile_.c_str());
    midiFile_.clear();
  }
}

}  // namespace lumo::units::win32
