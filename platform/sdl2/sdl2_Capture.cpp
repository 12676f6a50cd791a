#include "sdl2_Capture.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_LE.h"
#include "STU_Log.h"
#include "STU_Wrappers.h"
#include "sdl2_PFL.h"

namespace {

constexpr int CAPTURE_WIDTH = 320;
constexpr int CAPTURE_HEIGHT = 200;

std::atomic<int> m_active{0};
char m_folder[GRAF_PATH_MAX] = "";
int m_fps = 60;
STU_Stream m_video;
STU_Stream m_audio;
int m_width = CAPTURE_WIDTH;
int m_height = CAPTURE_HEIGHT;
uint8_t *m_frame = nullptr;
uint64_t m_frames_written = 0;
uint64_t m_start_ms = 0;
int m_audio_frequency = 0;
int m_audio_channels = 0;
int m_audio_bits = 0;
int m_audio_float = 0;
uint64_t m_audio_bytes = 0;
// The audio thread writes the sound file while the main thread may empty or close it: every
// touch of the audio file and its byte count happens under this lock.
std::mutex m_audio_lock;
// errno of a failed write of the sound file, set where it happened (possibly the audio thread,
// which says nothing and writes no more) and said by the main thread, which stops the capture.
std::atomic<int> m_audio_error{0};
// The sound file is opened at the start as it stands and takes its header only once the sound's
// format is known, under m_audio_lock: 1 from then on. Until then it holds what it held; one the
// start made (nothing stood under its name) is removed again should the capture end without sound.
bool m_audio_begun = false;
bool m_audio_made = false;
// 1 once the sound file took its header in this capture, kept past its close: the description names
// the sound file whenever it was emptied for this capture, a sound that brought no sample included.
bool m_audio_described = false;
// Why the sound file could not take its header, set under m_audio_lock where it happened and said by
// the main thread, which fails the capture: a capture without its sound is not whole.
std::string m_audio_begin_failure;
// 1 once the capture stopped because a file of it could not be written whole.
int m_failed = 0;
// Why the last start was refused, as said on standard error (without "[capture] ").
std::string m_start_refusal;
// The video file's lock, held from the start until the description is written at the stop (after
// the files are closed): another run's capture into the folder is refused until then.
int m_lock_fd = -1;
// The capture begins (its description written, its video emptied, its sound file too once the
// sound's format is known) at its first frame, or at a stop before one; until then its files are
// held, locked, as they stood, with whether the start made the video file.
bool m_begun = false;
bool m_video_made = false;
uint64_t (*m_clock)(void) = nullptr;

uint64_t Now(void) { return m_clock != nullptr ? m_clock() : Platform_Get_Millies(); }

void Release_Folder_Lock(void)
{
    if (m_lock_fd >= 0) close(m_lock_fd);
    m_lock_fd = -1;
}

// Empty when the path would be too long: no file is ever opened under a cut name.
std::string Join(const char *name)
{
    char path[GRAF_PATH_MAX];
    if (!STU_GRAF_Join(path, sizeof path, m_folder, name)) return "";
    return path;
}

// The description's text as the capture stands; its length.
int Info_Text(char *text, size_t size)
{
    int n = std::snprintf(
        text, size, "video_file=video_rgb24.raw\npixel_format=rgb24\nwidth=%d\nheight=%d\nfps=%d\nframe_count=%llu\n",
        m_width, m_height, m_fps, (unsigned long long)m_frames_written);
    uint64_t audio_bytes;
    bool described;
    {
        std::lock_guard<std::mutex> guard(m_audio_lock);
        audio_bytes = m_audio_bytes;
        described = m_audio_described;
    }
    if (described || audio_bytes > 0) {
        n += std::snprintf(text + n, size - (size_t)n,
                           "audio_file=audio.wav\naudio_frequency=%d\naudio_channels=%d\naudio_bits=%d\n"
                           "audio_is_float=%d\naudio_bytes=%llu\n",
                           m_audio_frequency, m_audio_channels, m_audio_bits, m_audio_float,
                           (unsigned long long)audio_bytes);
    } else {
        n += std::snprintf(text + n, size - (size_t)n, "audio_file=\n");
    }
    return n;
}

// A failure of the description's writer is the capture's, said once in its own line: the writer
// only logs it (STU_File_Last_Failure holds it).
int Begin_Info(STU_Atomic_Write *write)
{
    const std::string path = Join("capture_info.txt");
    const int say = STU_File_Says_Failures_On_Stderr();
    STU_File_Say_Failures_On_Stderr(0);
    const FILE *file = STU_Atomic_Begin(path.c_str(), write);
    STU_File_Say_Failures_On_Stderr(say);
    return file != nullptr;
}

// write_error: errno of a failure that drops the write. 1 when the description took its name.
int Finish_Info(STU_Atomic_Write *write, int write_error)
{
    char text[1024];
    const int n = Info_Text(text, sizeof text);
    errno = 0;
    if (write_error == 0 && std::fwrite(text, 1, (size_t)n, write->file) != (size_t)n)
        write_error = errno != 0 ? errno : EIO;
    const int say = STU_File_Says_Failures_On_Stderr();
    STU_File_Say_Failures_On_Stderr(0);
    const int written = STU_Atomic_Finish(write, write_error);
    STU_File_Say_Failures_On_Stderr(say);
    return written;
}

// 1 when written; a failure is in STU_File_Last_Failure, said by the caller.
int Write_Info(void)
{
    STU_Atomic_Write write;
    return Begin_Info(&write) && Finish_Info(&write, 0);
}

void Wav_Header(uint8_t *h, uint32_t audio_bytes)
{
    int bytes_per_sample = m_audio_bits / 8;
    std::memcpy(h + 0, "RIFF", 4);
    LE_Put_U32(h + 4, audio_bytes + 36);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    LE_Put_U32(h + 16, 16);
    LE_Put_U16(h + 20, (uint16_t)(m_audio_float ? 3 : 1));
    LE_Put_U16(h + 22, (uint16_t)m_audio_channels);
    LE_Put_U32(h + 24, (uint32_t)m_audio_frequency);
    LE_Put_U32(h + 28, (uint32_t)(m_audio_frequency * m_audio_channels * bytes_per_sample));
    LE_Put_U16(h + 32, (uint16_t)(m_audio_channels * bytes_per_sample));
    LE_Put_U16(h + 34, (uint16_t)m_audio_bits);
    std::memcpy(h + 36, "data", 4);
    LE_Put_U32(h + 40, audio_bytes);
}

// Caller holds m_audio_lock; any thread. A failure is only noted: saying it is the main thread's.
void Write_Audio_Locked(const void *data, size_t size)
{
    if (m_audio_error.load() != 0) return;
    errno = 0;
    if (std::fwrite(data, 1, size, m_audio.file) != size || std::ferror(m_audio.file))
        m_audio_error.store(errno != 0 ? errno : EIO);
}

// Caller holds m_audio_lock. Once the capture has begun and the format is known, the sound file
// opened at the start is emptied and takes its header.
void Begin_Audio_Locked(void)
{
    if (!m_active.load() || !m_begun || m_audio.file == nullptr || m_audio_begun || m_audio_frequency <= 0 ||
        m_audio_channels <= 0 || m_audio_bits <= 0) {
        return;
    }
    std::string why;
    if (!STU_Empty_Stream_File(m_audio.file, &why)) {
        if (m_audio_begin_failure.empty()) m_audio_begin_failure = "cannot empty '" + m_audio.name + "': " + why;
        return;
    }
    m_audio_begun = true;
    m_audio_described = true;
    uint8_t header[44];
    Wav_Header(header, 0);
    Write_Audio_Locked(header, sizeof header);
    std::fprintf(stderr, "[capture] audio: %d Hz, %d ch, %d bits%s\n", m_audio_frequency, m_audio_channels,
                 m_audio_bits, m_audio_float ? " (float)" : "");
}

// Caller holds m_audio_lock. 1 when the sound file closed whole. One that never took its header is
// closed as it stood, and removed when the start made it: no sound, no sound file.
int Close_Audio_Locked(void)
{
    int whole = 1;
    if (m_audio.file != nullptr) {
        whole = STU_Stream_Close(&m_audio);
        if (!m_audio_begun) STU_Remove_Made_Stream_File(m_audio.name.c_str(), m_audio_made);
    }
    m_audio_begun = false;
    m_audio_made = false;
    return whole;
}

// 0 once the video file could not take a frame.
int Append_Frames_Until(uint64_t target)
{
    size_t frame_bytes = (size_t)m_width * (size_t)m_height * 3;
    while (m_frames_written < target) {
        if (!STU_Stream_Write(&m_video, m_frame, frame_bytes)) return 0;
        m_frames_written += 1;
    }
    return 1;
}

uint64_t Frames_Due(void)
{
    uint64_t now = Now();
    uint64_t elapsed = now > m_start_ms ? now - m_start_ms : 0;
    return elapsed * (uint64_t)m_fps / 1000;
}

// Main thread: a sound file that could not be emptied for its header or a failed write of the
// audio thread, noted in the sound's stream now. 0 when the sound file is not whole.
int Audio_Whole(void)
{
    std::lock_guard<std::mutex> guard(m_audio_lock);
    if (!m_audio_begin_failure.empty() && m_audio.failure.empty()) {
        m_audio.failure = m_audio_begin_failure;
        STU_LOG(SEV_ERROR, LC_STU_FIO, "[capture] %s", m_audio_begin_failure.c_str());
    }
    if (int error = m_audio_error.load()) STU_Stream_Fail(&m_audio, "writing", std::strerror(error));
    return m_audio.failure.empty();
}

// Caller holds m_audio_lock. The two sizes of the WAV header, known only now, over their places.
void Fill_Wav_Sizes_Locked(void)
{
    FILE *file = m_audio.file;
    if (!STU_Stream_Flush(&m_audio)) return;
    uint8_t sizes[4];
    LE_Put_U32(sizes, (uint32_t)(m_audio_bytes + 36));
    if (std::fseek(file, 4, SEEK_SET) != 0) {
        STU_Stream_Fail(&m_audio, "seeking in", std::strerror(errno));
        return;
    }
    if (!STU_Stream_Write(&m_audio, sizes, 4)) return;
    LE_Put_U32(sizes, (uint32_t)m_audio_bytes);
    if (std::fseek(file, 40, SEEK_SET) != 0) {
        STU_Stream_Fail(&m_audio, "seeking in", std::strerror(errno));
        return;
    }
    STU_Stream_Write(&m_audio, sizes, 4);
}

// The files are closed as they stand; capture is over.
void Close_Files(void)
{
    if (m_video.file != nullptr) STU_Stream_Close(&m_video);
    std::lock_guard<std::mutex> guard(m_audio_lock);
    m_active.store(0);
    Close_Audio_Locked();
}

// A capture whose file could not be written whole stops at that failure: what came after it would
// be lost too. It says that it failed, never that it stopped with its frames, in one line that
// names the failed write (its streams only log it).
void Fail_Capture(const std::string &why)
{
    Close_Files();
    m_failed = 1;
    std::fprintf(stderr, "[capture] failed at frame %llu: %s; capture stopped, '%s' does not hold it whole\n",
                 (unsigned long long)m_frames_written, why.c_str(), m_folder);
    std::free(m_frame);
    m_frame = nullptr;
    Release_Folder_Lock();
    Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, nullptr);
}

const std::string &First_Failure(void) { return !m_video.failure.empty() ? m_video.failure : m_audio.failure; }

// A refused start is said once on standard error, and kept for the run's log.
void Say_Start_Refusal(const std::string &why)
{
    m_start_refusal = why;
    std::fprintf(stderr, "[capture] %s\n", why.c_str());
}

// A file of the capture opened as it stands (STU_STREAM_KEPT) and locked (STU_STREAM_LOCK): another
// run capturing into the folder holds them. made: nothing stood under its name.
struct Kept_File {
    std::string path;
    FILE *file = nullptr;
    bool made = false;
};

// 0, said on standard error, when it cannot be opened.
int Open_Kept(Kept_File *kept, const char *name, int flags)
{
    kept->path = Join(name);
    std::string why;
    kept->file = STU_Open_Stream_File(kept->path.c_str(), flags | STU_STREAM_KEPT | STU_STREAM_LOCK, &why, &kept->made);
    if (kept->file != nullptr) return 1;
    // What stands under the name and is not written (no regular file, or one another run writes) is
    // said by that name and the opener's reason.
    if (errno == STU_NOT_REGULAR || errno == STU_IN_USE)
        Say_Start_Refusal("\"" + kept->path + "\" " + why);
    else
        Say_Start_Refusal("cannot open '" + kept->path + "' for writing: " + why);
    return 0;
}

// A start refused: the file is closed as it stood, and removed when the start made it.
void Drop_Kept(Kept_File *kept)
{
    if (kept->file == nullptr) return;
    STU_Remove_Made_Stream_File(kept->path.c_str(), kept->made);
    std::fclose(kept->file);
    kept->file = nullptr;
}

// The files of a capture that never began are closed as they stood (those its start made removed,
// while their locks are held), and their locks let go.
void Abandon_Capture(void)
{
    if (m_video.file != nullptr) {
        STU_Remove_Made_Stream_File(m_video.name.c_str(), m_video_made);
        std::fclose(m_video.file);
        m_video.file = nullptr;
    }
    {
        std::lock_guard<std::mutex> guard(m_audio_lock);
        m_active.store(0);
        Close_Audio_Locked();
    }
    Release_Folder_Lock();
}

// The new description (no frame yet) takes the place of an earlier capture's before its video is
// emptied: no earlier description ever stands beside a new video. 1 when begun; one that cannot
// begin is refused, said once by the file's path and why, and leaves the earlier capture whole.
bool Begin_Capture(void)
{
    m_begun = true;
    // The frames and the sound both start here: sound heard before it is not kept.
    m_start_ms = Now();
    auto refuse = [](const std::string &path, const char *step, const char *why) {
        std::fprintf(stderr, "[capture] cannot %s '%s': %s\n", step, path.c_str(), why);
        Abandon_Capture();
        m_failed = 1;
        return false;
    };
    if (!Write_Info()) return refuse(Join("capture_info.txt"), "write", STU_File_Last_Failure());
    std::string why;
    if (!STU_Empty_Stream_File(m_video.file, &why)) return refuse(m_video.name, "empty", why.c_str());
    {
        std::lock_guard<std::mutex> guard(m_audio_lock);
        Begin_Audio_Locked();
    }
    if (!Audio_Whole()) {
        Fail_Capture(m_audio.failure);
        return false;
    }
    // Said should a second quit signal or a crash end the run before the stop.
    const std::string note = "Tolva: the capture in '" + std::string(m_folder) + "' is not whole\n";
    Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, note.c_str());
    // On the clock the log's other times use: a moment in the log is found in the video from here.
    STU_LOG(SEV_INFO, LC_SDL2_PFL, "[capture] begun at t=%llu ms: frame 0 shows the screen of that moment",
            (unsigned long long)m_start_ms);
    return true;
}

}  // namespace

void Platform_Capture_Set_Clock(uint64_t (*clock)(void)) { m_clock = clock; }

int Platform_Capture_Active(void) { return m_active.load(); }

uint64_t Platform_Capture_Frame_Count(void) { return m_frames_written; }

int Platform_Capture_Failed(void) { return m_failed; }

const char *Platform_Capture_Start_Refusal(void) { return m_start_refusal.c_str(); }

int Platform_Capture_Start(const char *folder, int fps)
{
    if (m_active.load()) {
        std::fprintf(stderr, "[capture] already active; ignoring Platform_Capture_Start(\"%s\")\n",
                     folder != nullptr ? folder : "");
        return 1;
    }
    m_start_refusal.clear();
    if (folder == nullptr || folder[0] == '\0') {
        Say_Start_Refusal("no output directory given");
        return 1;
    }
    // Every file of the capture must have its whole path; the longest name decides.
    char longest[GRAF_PATH_MAX];
    if (!STU_GRAF_Join(longest, sizeof longest, folder, "capture_info.txt")) {
        Say_Start_Refusal(std::string("the folder '") + folder +
                          "' is too long: its files' paths would be longer than " + std::to_string(GRAF_PATH_MAX - 1) +
                          " characters");
        return 1;
    }
    std::snprintf(m_folder, sizeof(m_folder), "%s", folder);
    m_failed = 0;
    if (!STU_GRAF_Make_Path(m_folder)) {
        Say_Start_Refusal(std::string("cannot make the folder '") + m_folder + "': " + STU_GRAF_Make_Path_Failure());
        m_failed = 1;
        return 1;
    }
    m_fps = fps <= 0 ? 60 : fps;
    // Every file of the capture is opened and locked, and its description begun, before any is
    // emptied: a start refused for one of them, or while another run captures into the folder,
    // leaves the capture in the folder as it was, and removes only the files it made itself.
    Kept_File video;
    Kept_File audio;
    if (!Open_Kept(&video, "video_rgb24.raw", 0) || !Open_Kept(&audio, "audio.wav", STU_STREAM_READ_BACK)) {
        Drop_Kept(&video);
        m_failed = 1;
        return 1;
    }
    // A description that cannot be written under its name refuses the start, said once by its path
    // and why; the one begun here is dropped, and written at the first frame.
    STU_Atomic_Write info;
    if (!Begin_Info(&info)) {
        Say_Start_Refusal("cannot write '" + Join("capture_info.txt") + "': " + STU_File_Last_Failure());
        Drop_Kept(&video);
        Drop_Kept(&audio);
        m_failed = 1;
        return 1;
    }
    STU_Atomic_Drop(&info);
    std::free(m_frame);
    m_frame = nullptr;
    m_width = CAPTURE_WIDTH;
    m_height = CAPTURE_HEIGHT;
    m_frames_written = 0;
    // Held past the video's close, until the stop's description is written.
    Release_Folder_Lock();
    m_lock_fd = fcntl(fileno(video.file), F_DUPFD_CLOEXEC, 0);
    STU_Stream_Attach(&m_video, video.file, video.path.c_str(), nullptr);
    m_video.owner_says = true;
    m_audio.owner_says = true;
    m_video_made = video.made;
    m_begun = false;
    {
        std::lock_guard<std::mutex> guard(m_audio_lock);
        m_audio_bytes = 0;
        m_audio_error.store(0);
        m_audio_begin_failure.clear();
        STU_Stream_Attach(&m_audio, audio.file, audio.path.c_str(), nullptr);
        m_audio_begun = false;
        m_audio_described = false;
        m_audio_made = audio.made;
        m_active.store(1);
    }
    std::fprintf(stderr, "[capture] started: dir='%s' fps=%d\n", m_folder, m_fps);
    return 0;
}

void Platform_Capture_End_At_Exit(void)
{
    if (!m_active.load()) return;
    if (m_begun) {
        Platform_Capture_Stop();
        return;
    }
    Abandon_Capture();
    std::free(m_frame);
    m_frame = nullptr;
    std::fprintf(stderr, "[capture] not begun: the run ended before its first frame; '%s' is left as it stood\n",
                 m_folder);
}

int Platform_Capture_Parse_Fps(const char *text, int *fps)
{
    if (text == nullptr || fps == nullptr) return 0;
    const char *p = text;
    if (*p == '+') p++;
    long value = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        value = value * 10 + (*p - '0');
        if (value > CAPTURE_FPS_MAX) return 0;
    }
    if (*p != '\0' || p == text || value < CAPTURE_FPS_MIN) return 0;
    *fps = (int)value;
    return 1;
}

void Platform_Capture_Set_Audio_Format(int frequency, int channels, int bits, int is_float)
{
    {
        std::lock_guard<std::mutex> guard(m_audio_lock);
        if (m_audio_begun) {
            return;
        }
        m_audio_frequency = frequency;
        m_audio_channels = channels;
        m_audio_bits = bits;
        m_audio_float = is_float ? 1 : 0;
        if (frequency <= 0 || channels <= 0 || bits <= 0) {
            std::fprintf(stderr, "[capture] bad audio format (%d Hz, %d ch, %d bits); audio not captured\n", frequency,
                         channels, bits);
            return;
        }
        Begin_Audio_Locked();
    }
    if (m_active.load() && !Audio_Whole()) Fail_Capture(m_audio.failure);
}

void Platform_Capture_Audio(const uint8_t *data, int length)
{
    if (!m_active.load() || data == nullptr || length <= 0) {
        return;
    }
    std::lock_guard<std::mutex> guard(m_audio_lock);
    if (!m_audio_begun || m_audio_error.load() != 0) {
        return;
    }
    Write_Audio_Locked(data, (size_t)length);
    m_audio_bytes += (uint64_t)length;
}

void Platform_Capture_Video_Frame(const uint8_t *pixels, int width, int height, const uint8_t *palette_rgba)
{
    if (!m_active.load() || pixels == nullptr || palette_rgba == nullptr || width <= 0 || height <= 0) {
        return;
    }
    if (!m_begun && !Begin_Capture()) return;
    if (!Audio_Whole()) {
        Fail_Capture(m_audio.failure);
        return;
    }
    if (m_frame == nullptr) {
        m_width = width;
        m_height = height;
        m_frame = (uint8_t *)std::calloc((size_t)width * (size_t)height, 3);
        if (m_frame == nullptr) {
            std::fprintf(stderr, "[capture] out of memory for the frame buffer; capture stopped\n");
            Close_Files();
            m_failed = 1;
            Release_Folder_Lock();
            Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, nullptr);
            return;
        }
    } else if (width != m_width || height != m_height) {
        std::fprintf(stderr, "[capture] frame size changed %dx%d -> %dx%d mid-capture; frame dropped\n", m_width,
                     m_height, width, height);
        return;
    }
    if (!Append_Frames_Until(Frames_Due())) {
        Fail_Capture(m_video.failure);
        return;
    }
    size_t count = (size_t)width * (size_t)height;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t *c = palette_rgba + pixels[i] * 4;
        m_frame[i * 3 + 0] = c[0];
        m_frame[i * 3 + 1] = c[1];
        m_frame[i * 3 + 2] = c[2];
    }
}

void Platform_Capture_Stop(void)
{
    if (!m_active.load()) {
        return;
    }
    // A capture stopped before its first frame is a whole capture of no frame.
    if (!m_begun && !Begin_Capture()) return;
    int whole = Audio_Whole();
    if (whole && m_frame != nullptr) {
        uint64_t before = m_frames_written;
        whole = Append_Frames_Until(Frames_Due());
        if (whole && m_frames_written == before) whole = Append_Frames_Until(m_frames_written + 1);
    }
    if (whole) whole = STU_Stream_Close(&m_video);
    uint64_t audio_bytes;
    {
        std::lock_guard<std::mutex> guard(m_audio_lock);
        // Inactive before the sound file closes, under the same lock: a sound device opened again
        // now (a new format) finds the capture over and never empties the finished file anew.
        m_active.store(0);
        if (whole && m_audio_begun) {
            // A write of the audio thread may have failed since the look above.
            if (int error = m_audio_error.load()) STU_Stream_Fail(&m_audio, "writing", std::strerror(error));
            Fill_Wav_Sizes_Locked();
        }
        if (whole) whole = Close_Audio_Locked();
        audio_bytes = m_audio_bytes;
    }
    if (!whole) {
        Fail_Capture(First_Failure());
        return;
    }
    Close_Files();
    if (!Write_Info()) {
        Fail_Capture(STU_File_Last_Failure());
        return;
    }
    Release_Folder_Lock();
    Platform_Quit_Signal_Note(PLATFORM_NOTE_CAPTURE, nullptr);
    std::fprintf(stderr, "[capture] stopped: %llu frames at %d fps (%.1fs), %llu audio bytes -> '%s'\n",
                 (unsigned long long)m_frames_written, m_fps, (double)m_frames_written / (double)m_fps,
                 (unsigned long long)audio_bytes, m_folder);
    std::free(m_frame);
    m_frame = nullptr;
}
