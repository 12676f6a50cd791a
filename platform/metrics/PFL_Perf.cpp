/*
 * Holds two independent instruments: a zone profiler that writes a capture file and a live
 * frame-rate monitor. Zone begins and ends work a stack, and each finished zone becomes a record
 * in a fixed array, which is written out when full and summarised at shutdown. The monitor is
 * driven by one call per present, which takes in the waits noted since the previous one and
 * refreshes the title, log and display lines about once a second. Both use the same tick budget
 * and nearest-rank percentiles. Their state is unlocked globals, and zones must nest properly.
 */
#include "PFL_Perf.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Input_Metrics.h"
#include "STU_File.h"
#include "STU_GRAF.h"
#include "STU_Log.h"
#include "sdl2_PFL.h"
#include "sdl2_Video.h"

namespace {

// One finished zone. Its children_us sums only the direct children, whose own times already
// include everything nested deeper.
struct Perf_Record {
    const char *name;
    uint64_t start_us;
    uint64_t duration_us;
    uint64_t children_us;
    uint32_t depth;
};

// A zone that has begun and not ended; it gathers its children's time until it is popped.
struct Perf_Open_Zone {
    const char *name;
    uint64_t start_us;
    uint64_t children_us;
};

int m_active = 0;
int m_closed = 0;
// Handed to setvbuf, so it has to outlive the stream.
char m_file_buffer[65536];
char m_path[GRAF_PATH_MAX] = "";
STU_Atomic_Write m_out;
// The writes to the temporary: the first that fails is said, and the file is never given its name.
STU_Stream m_file;
// Allocated by Perf_Init and freed by Perf_Shutdown; null between captures.
Perf_Record *m_records = nullptr;
Perf_Open_Zone m_stack[PERF_MAX_STACK];
// The counts of one capture: all zero when a capture starts.
struct Perf_Capture_Counts {
    // Records waiting in m_records; Write_Rows sets it back to 0.
    uint32_t record_count;
    int depth;
    uint32_t drains;
    uint64_t dropped;
    uint64_t stack_overflows;
    uint64_t unbalanced;
    // Begins refused because the stack was full and whose ends are still to come.
    uint64_t skips;
};
Perf_Capture_Counts m_capture = {};
int m_exit_registered = 0;

// Live monitor.
// What Perf_Live_Reset clears; the ring's contents count only up to ring_fill.
struct Perf_Live_State {
    // Set once the environment has been read. A reset clears it, so the next present reads the
    // variable again.
    int decided;
    int enabled;
    uint64_t previous_ms;
    int have_previous;
    uint64_t window_start_ms;
    uint32_t window_presents;
    uint32_t window_worst;
    uint32_t ring_next;
    uint32_t ring_fill;
    // Together with waited_ms, gathered between two presents and cleared by each one that is
    // measured.
    uint32_t requested_ticks;
    uint32_t waited_ms;
    uint32_t ticks;
    uint32_t idle;
    uint32_t presents;
    uint32_t interval_over;
    uint32_t work_over;
    int lines_ready;
};
Perf_Live_State m_live = {};
uint32_t m_live_ring[PERF_LIVE_RING];
char m_live_fps_line[32] = "";
char m_live_ms_line[32] = "";
char m_live_max_line[32] = "";
char m_live_base_title[128] = "Tolva";
// Replaces the platform clock when set; null selects Platform_Get_Millies.
uint64_t (*m_live_clock)(void) = nullptr;

uint64_t Live_Now(void) { return m_live_clock != nullptr ? m_live_clock() : Platform_Get_Millies(); }

// Reads TOLVA_PERF / TOLVA_INPUT_METRICS: null when off, else the file path ("1" gives dflt).
const char *Env_Path(const char *variable, const char *dflt)
{
    // Unset, empty and "0" all mean off. A returned value points into the environment and is not a
    // copy.
    const char *value = std::getenv(variable);
    if (value == nullptr || value[0] == '\0' || std::strcmp(value, "0") == 0) {
        return nullptr;
    }
    return std::strcmp(value, "1") == 0 ? dflt : value;
}

// Writes the waiting records and empties the array. Records are made when zones end, so a child's
// row stands before its parent's.
void Write_Rows(void)
{
    for (uint32_t i = 0; i < m_capture.record_count; ++i) {
        const Perf_Record &r = m_records[i];
        // Time spent in the zone itself: 500 with 200 in children gives 200 less, 300. The test
        // keeps the unsigned subtraction from wrapping.
        uint64_t self = r.duration_us > r.children_us ? r.duration_us - r.children_us : 0;
        STU_Stream_Printf(&m_file, "%10llu %12llu %10llu %10llu %5u  %-40s\n", (unsigned long long)(i + 1),
                          (unsigned long long)r.start_us, (unsigned long long)r.duration_us, (unsigned long long)self,
                          r.depth, r.name != nullptr ? r.name : "?");
    }
    m_capture.record_count = 0;
}

// Reads the records still in memory, so it has to run before Write_Rows empties them. It gathers
// the distinct names first and then passes over the records once per name.
void Write_Summary(void)
{
    STU_Stream_Printf(&m_file, "#\n");
    STU_Stream_Printf(&m_file,
                      "#summary  per-zone inclusive duration distribution.  p50/p95/p99/max are nearest-rank over\n");
    STU_Stream_Printf(
        &m_file,
        "#summary  every recorded instance -- NEVER a mean, because the fat tail is the thing players feel.\n");
    STU_Stream_Printf(&m_file,
                      "#summary  over_budget = instances whose INCLUSIVE time exceeded the %d ms tick budget.\n",
                      PERF_BUDGET_MS);
    STU_Stream_Printf(&m_file, "#head %6s %11s %12s %13s %10s %10s %10s %10s  %-40s\n", "count", "over_budget",
                      "total_ms", "self_total_ms", "p50_ms", "p95_ms", "p99_ms", "max_ms", "zone");
    std::vector<const char *> names;
    bool capped = false;
    for (uint32_t i = 0; i < m_capture.record_count; ++i) {
        const char *name = m_records[i].name;
        bool known = false;
        for (const char *n : names) {
            // Equal pointers settle it quickly; otherwise the text decides, so the same name used
            // from two places forms one zone.
            if (n == name || (n != nullptr && name != nullptr && std::strcmp(n, name) == 0)) {
                known = true;
                break;
            }
        }
        if (!known) {
            // Names beyond the limit get no summary line, though their records are still written
            // as rows.
            if (names.size() >= PERF_MAX_NAMES) {
                capped = true;
                continue;
            }
            names.push_back(name);
        }
    }
    std::vector<uint32_t> durations;
    for (const char *name : names) {
        durations.clear();
        uint32_t over = 0;
        double total_ms = 0.0;
        double self_ms = 0.0;
        for (uint32_t i = 0; i < m_capture.record_count; ++i) {
            const Perf_Record &r = m_records[i];
            if (!(r.name == name || (r.name != nullptr && name != nullptr && std::strcmp(r.name, name) == 0))) {
                continue;
            }
            // Durations beyond 32 bits, about 71 minutes, are held at the maximum instead of
            // wrapping to a small value.
            durations.push_back((uint32_t)std::min<uint64_t>(r.duration_us, UINT32_MAX));
            if (r.duration_us > (uint64_t)PERF_BUDGET_MS * 1000) {
                over += 1;
            }
            total_ms += (double)r.duration_us / 1000.0;
            self_ms += (double)(r.duration_us > r.children_us ? r.duration_us - r.children_us : 0) / 1000.0;
        }
        // Perf_Nearest_Rank needs ascending order, and the maximum is then simply the last
        // element.
        std::sort(durations.begin(), durations.end());
        uint32_t n = (uint32_t)durations.size();
        double p50 = Perf_Nearest_Rank(durations.data(), n, 50) / 1000.0;
        double p95 = Perf_Nearest_Rank(durations.data(), n, 95) / 1000.0;
        double p99 = Perf_Nearest_Rank(durations.data(), n, 99) / 1000.0;
        double max = n > 0 ? durations[n - 1] / 1000.0 : 0.0;
        const char *shown = name != nullptr ? name : "?";
        STU_Stream_Printf(&m_file, "#zone %6u %11u %12.3f %13.3f %10.3f %10.3f %10.3f %10.3f  %-40s\n", n, over,
                          total_ms, self_ms, p50, p95, p99, max, shown);
        STU_LOG(SEV_INFO, LC_PFL,
                "[PERF] %-44s n=%-5u over_budget=%-4u total=%.1fms self=%.1fms p50=%.3f p95=%.3f p99=%.3f max=%.3f ms",
                shown, n, over, total_ms, self_ms, p50, p95, p99, max);
    }
    if (capped || names.size() >= PERF_MAX_NAMES) {
        STU_Stream_Printf(&m_file,
                          "#note distinct_zone_names hit the PERF_MAX_NAMES cap (%u) -- summary is INCOMPLETE\n",
                          PERF_MAX_NAMES);
    }
}

void Perf_At_Exit(void) { Perf_Shutdown(); }

}  // namespace

// Picks the element at rank percent * n / 100, rounded up, so the result is a value that really
// occurred. For n = 10, 50 gives 599 / 100 = 5, the fifth element, and 95 gives 1049 / 100 = 10,
// the last. The input must be sorted ascending; an empty one gives 0.
uint32_t Perf_Nearest_Rank(const uint32_t *sorted, uint32_t n, uint32_t percent)
{
    if (n == 0) {
        return 0;
    }
    // The product is made in 64 bits, as percent * n can exceed 32.
    uint32_t rank = (uint32_t)(((uint64_t)percent * n + 99) / 100);
    // Percent 0 would give rank 0 and read before the array; more than 100 would read past it.
    rank = std::clamp<uint32_t>(rank, 1, n);
    return sorted[rank - 1];
}

// Returns 0 when the capture starts, when one is already running and when none was asked for;
// Perf_Active tells these apart from a capture that is off. Returns -1 when a capture was asked
// for but could not start.
int Perf_Init(const char *backend, const char *build)
{
    if (m_active) {
        return 0;
    }
    const char *variable = "TOLVA_PERF";
    const char *path = Env_Path(variable, PERF_DEFAULT_FILE);
    if (path == nullptr) {
        // Asking for input metrics alone starts a profile as well.
        variable = "TOLVA_INPUT_METRICS";
        path = Env_Path(variable, PERF_DEFAULT_FILE);
    }
    if (path == nullptr) {
        return 0;
    }
    // The profile and the input metrics never share a file: when they would, the profile
    // takes the metrics path with ".perf.fwv" appended. A name is whole or not used.
    const char *metrics_path = Env_Path("TOLVA_INPUT_METRICS", IM_DEFAULT_FILE);
    // With only TOLVA_INPUT_METRICS=run.fwv set, both paths are "run.fwv" and the profile goes to
    // "run.fwv.perf.fwv".
    const char *suffix = metrics_path != nullptr && std::strcmp(metrics_path, path) == 0 ? ".perf.fwv" : "";
    const int length = std::snprintf(m_path, sizeof(m_path), "%s%s", path, suffix);
    // snprintf returns the length it wanted to write, so this catches a cut name. The path is then
    // cleared so that Perf_Path does not hand out the cut one.
    if (length < 0 || (size_t)length >= sizeof(m_path)) {
        m_path[0] = '\0';
        STU_LOG(SEV_ERROR, LC_PFL,
                "[PERF] no profile is written: its name is longer than the %d characters a path may have: \"%s%s\"",
                GRAF_PATH_MAX - 1, path, suffix);
        std::fprintf(
            stderr, "Tolva: %s%s is longer than the %d characters a path may have: ignored, no profile is written\n",
            variable, std::strlen(path) < sizeof(m_path) ? " with \".perf.fwv\" added" : "", GRAF_PATH_MAX - 1);
        return -1;
    }
    // Allocated before the file is begun, so running out of memory leaves no temporary file
    // behind.
    m_records = (Perf_Record *)std::malloc(sizeof(Perf_Record) * PERF_MAX_RECORDS);
    if (m_records == nullptr) {
        return -1;
    }
    FILE *file = STU_Atomic_Begin(m_path, &m_out);
    if (file == nullptr) {
        STU_LOG(SEV_ERROR, LC_PFL, "[PERF] no profile is written: %s", STU_File_Last_Failure());
        // Freed here because Perf_Shutdown does nothing for a capture that never became active.
        std::free(m_records);
        m_records = nullptr;
        return -1;
    }
    // Must come before the first write to the stream.
    std::setvbuf(file, m_file_buffer, _IOFBF, sizeof(m_file_buffer));
    STU_Stream_Attach(&m_file, file, m_path, m_out.temp);
#if defined(PERF_INSTRUMENT) && PERF_INSTRUMENT
    const char *instrument = "on";
#else
    const char *instrument = "off";
#endif
    char backend_text[32];
    char build_text[16];
    std::snprintf(backend_text, sizeof(backend_text), "%s", backend != nullptr ? backend : "?");
    std::snprintf(build_text, sizeof(build_text), "%s", build != nullptr ? build : "?");
    STU_Stream_Printf(&m_file, "#meta backend=%s build=%s perf_instrument=%s clock=Platform_Get_Micros budget_ms=%d\n",
                      backend_text, build_text, instrument, PERF_BUDGET_MS);
    int threshold = STU_Log_Get_Severity_Threshold();
    bool call_trace = threshold == SEV_TRACE && STU_Log_Category_Enabled(LC_CALL_TRACE);
    STU_Stream_Printf(&m_file,
                      "#meta log_severity=%s call_trace=%s  (a capture taken with TRACE or CALL_TRACE on measures the "
                      "logger, not the game)\n",
                      STU_Log_Severity_Name(threshold), call_trace ? "ON" : "off");
    STU_Stream_Printf(&m_file, "#units t_start_us,dur_us,self_us=microseconds  depth=nesting_level  dur=inclusive  "
                               "self=dur_minus_direct_children\n");
    STU_Stream_Printf(&m_file, "%10s %12s %10s %10s %5s  %-40s\n", "idx", "t_start_us", "dur_us", "self_us", "depth",
                      "zone");
    // The capture becomes active only after the header is written and the counts are cleared, so
    // no zone can be recorded earlier.
    m_capture = {};
    m_closed = 0;
    m_active = 1;
    if (!m_exit_registered) {
        m_exit_registered = 1;
        std::atexit(Perf_At_Exit);
    }
#if !(defined(PERF_INSTRUMENT) && PERF_INSTRUMENT)
    STU_LOG(SEV_WARN, LC_PFL,
            "[PERF] capture enabled but this build has PERF_INSTRUMENT off -- no zones will be recorded (configure "
            "with -DPERF_INSTRUMENT=ON)");
#endif
    return 0;
}

int Perf_Active(void) { return m_active; }

const char *Perf_Path(void) { return m_path; }

// Keeps the name's pointer, not its text, so the string must stay valid until the capture is shut
// down. Each begin needs one matching Perf_Zone_End.
void Perf_Zone_Begin(const char *name)
{
    if (!m_active) {
        return;
    }
    // A zone too deep for the stack is counted but not timed. The skip makes its end pass without
    // popping an outer zone.
    if (m_capture.depth >= PERF_MAX_STACK) {
        m_capture.stack_overflows += 1;
        m_capture.skips += 1;
        return;
    }
    m_stack[m_capture.depth].name = name;
    m_stack[m_capture.depth].start_us = Platform_Get_Micros();
    m_stack[m_capture.depth].children_us = 0;
    m_capture.depth += 1;
}

void Perf_Zone_End(void)
{
    if (!m_active) {
        return;
    }
    // Read first, so the bookkeeping and a possible drain below do not count toward this zone.
    uint64_t now = Platform_Get_Micros();
    // Refused zones are the innermost ones, so their ends arrive first. After two refused begins,
    // the next two ends are absorbed here and the third pops the stack.
    if (m_capture.skips > 0) {
        m_capture.skips -= 1;
        return;
    }
    if (m_capture.depth == 0) {
        m_capture.unbalanced += 1;
        return;
    }
    m_capture.depth -= 1;
    const Perf_Open_Zone zone = m_stack[m_capture.depth];
    uint64_t duration = now >= zone.start_us ? now - zone.start_us : 0;
    if (m_capture.depth > 0) {
        // The zone's full duration goes to its direct parent only; the grandparent receives it as
        // part of the parent's own duration.
        m_stack[m_capture.depth - 1].children_us += duration;
    }
    // A full array is written out on the spot and reused. Without an open file the new record is
    // dropped and counted instead.
    if (m_capture.record_count >= PERF_MAX_RECORDS) {
        if (m_file.file == nullptr) {
            m_capture.dropped += 1;
            return;
        }
        m_capture.drains += 1;
        STU_Stream_Printf(&m_file,
                          "#note buffer_full drain=%u at_t_us=%llu (rows around this point include the cost of writing "
                          "them)\n",
                          m_capture.drains, (unsigned long long)now);
        Write_Rows();
    }
    // The depth has already been lowered, so an outermost zone is recorded at depth 0.
    m_records[m_capture.record_count++] =
        Perf_Record{zone.name, zone.start_us, duration, zone.children_us, (uint32_t)m_capture.depth};
}

void Perf_Shutdown(void)
{
    if (!m_active || m_closed) {
        return;
    }
    // Cleared first, or the ends below would be absorbed as skips instead of popping zones.
    m_capture.skips = 0;
    // Closes the zones still open, ending them now and counting each as unbalanced. This has to
    // happen while m_active is set: Perf_Zone_End returns at once otherwise, and the loop would
    // not end.
    while (m_capture.depth > 0) {
        Perf_Zone_End();
        m_capture.unbalanced += 1;
    }
    m_active = 0;
    m_closed = 1;
    Write_Summary();
    Write_Rows();
    STU_Stream_Printf(&m_file, "#end drains=%u dropped=%llu stack_overflows=%llu unbalanced=%llu\n", m_capture.drains,
                      (unsigned long long)m_capture.dropped, (unsigned long long)m_capture.stack_overflows,
                      (unsigned long long)m_capture.unbalanced);
    STU_Stream_Finish_Atomic(&m_file, &m_out);
    std::free(m_records);
    m_records = nullptr;
}

// Adds up over several calls until the next measured present takes the sums. Ticks of zero or less
// add nothing, but their waiting time still counts.
void Perf_Note_Release_Time(int ticks, uint32_t ms_waited)
{
    if (ticks > 0) {
        m_live.requested_ticks += (uint32_t)ticks;
    }
    m_live.waited_ms += ms_waited;
}

void Perf_Live_Set_Base_Title(const char *title)
{
    std::snprintf(m_live_base_title, sizeof(m_live_base_title), "%s", title != nullptr ? title : "Tolva");
}

void Perf_Live_Set_Clock(uint64_t (*clock)(void)) { m_live_clock = clock; }

// Clears the statistics and the decision whether the monitor is on. The base title and the clock
// stay as set, and the old display lines are withheld until new ones are ready.
void Perf_Live_Reset(void) { m_live = {}; }

void Perf_Live_Note_Present(void)
{
    if (!m_live.decided) {
        m_live.decided = 1;
        const char *value = std::getenv("TOLVA_FPS_TITLE");
        // On unless the variable is exactly "0".
        m_live.enabled = !(value != nullptr && std::strcmp(value, "0") == 0);
    }
    if (!m_live.enabled) {
        return;
    }
    uint64_t now = Live_Now();
    // The first present only sets the starting point, since an interval needs two.
    if (!m_live.have_previous) {
        m_live.have_previous = 1;
        m_live.previous_ms = now;
        m_live.window_start_ms = now;
        return;
    }
    uint32_t interval = (uint32_t)(now >= m_live.previous_ms ? now - m_live.previous_ms : 0);
    m_live.previous_ms = now;
    // Limited to the interval so that work cannot wrap below zero. An interval of 20 with 15
    // waited leaves 5 of work; with 25 waited it leaves 0.
    uint32_t waited = std::min(m_live.waited_ms, interval);
    uint32_t work = interval - waited;
    // The present itself counts as one tick and the requested ones count as idle: 2 requested adds
    // 3 ticks, 2 of them idle.
    m_live.ticks += m_live.requested_ticks + 1;
    m_live.idle += m_live.requested_ticks;
    if (work > (uint32_t)PERF_BUDGET_MS) {
        m_live.work_over += 1;
    }
    m_live.presents += 1;
    if (interval > (uint32_t)PERF_BUDGET_MS) {
        m_live.interval_over += 1;
    }
    m_live.requested_ticks = 0;
    m_live.waited_ms = 0;
    // Once the ring is full, the newest interval replaces the oldest.
    m_live_ring[m_live.ring_next] = interval;
    m_live.ring_next = (m_live.ring_next + 1) % PERF_LIVE_RING;
    if (m_live.ring_fill < (uint32_t)PERF_LIVE_RING) {
        m_live.ring_fill += 1;
    }
    m_live.window_presents += 1;
    m_live.window_worst = std::max(m_live.window_worst, interval);

    // The window closes at the first present after a full second, so the rate is divided by the
    // time that really passed: 60 presents in 1008 ms give 59.5.
    if (now - m_live.window_start_ms >= 1000) {
        double fps = (double)m_live.window_presents * 1000.0 / (double)(now - m_live.window_start_ms);
        char title[256];
        std::snprintf(title, sizeof(title), "%s - %.1f fps (worst %u ms)", m_live_base_title, fps, m_live.window_worst);
        Platform_Set_Window_Title(title);
        double ring_fps = 0.0;
        uint32_t p50 = 0, p95 = 0, p99 = 0, max = 0, over = 0;
        // The percentiles cover the whole ring, while the rate and worst value in the title cover
        // only this window.
        if (Perf_Live_Get_Stats(&ring_fps, &p50, &p95, &p99, &max, &over)) {
            STU_LOG(SEV_INFO, LC_PFL,
                    "[PERF-LIVE] %.1f fps  frame_ms p50=%u p95=%u p99=%u max=%u (last %u)  interval_over=%u/%u  "
                    "work_over=%u/%u  ticks=%u idle=%u  (budget %d ms)",
                    fps, p50, p95, p99, max, m_live.ring_fill, m_live.interval_over, m_live.presents, m_live.work_over,
                    m_live.ticks - m_live.idle, m_live.ticks, m_live.idle, PERF_BUDGET_MS);
            std::snprintf(m_live_fps_line, sizeof(m_live_fps_line), "FPS %.1f", fps);
            std::snprintf(m_live_ms_line, sizeof(m_live_ms_line), "MS %u/%u/%u", p50, p95, p99);
            std::snprintf(m_live_max_line, sizeof(m_live_max_line), "MAX %u  OVR %u", max, over);
            m_live.lines_ready = 1;
        }
        // The next window starts at this present, so no time is lost between windows; the ring and
        // the totals carry on.
        m_live.window_start_ms = now;
        m_live.window_presents = 0;
        m_live.window_worst = 0;
    }
}

// Computes from the intervals in the ring; null outputs are skipped. Returns 0 and leaves the
// outputs untouched when no interval has been measured yet.
int Perf_Live_Get_Stats(double *fps, uint32_t *p50, uint32_t *p95, uint32_t *p99, uint32_t *max, uint32_t *over_budget)
{
    if (m_live.ring_fill == 0) {
        return 0;
    }
    uint32_t sorted[PERF_LIVE_RING];
    uint64_t sum = 0;
    uint32_t over = 0;
    // Slots fill from 0 upward, so the first ring_fill entries are valid whatever ring_next is. A
    // copy is sorted because the ring must keep its order of arrival.
    for (uint32_t i = 0; i < m_live.ring_fill; ++i) {
        sorted[i] = m_live_ring[i];
        sum += sorted[i];
        over += sorted[i] > (uint32_t)PERF_BUDGET_MS ? 1 : 0;
    }
    std::sort(sorted, sorted + m_live.ring_fill);
    // Count over total time: intervals of 16, 16, 17 and 51 ms sum to 100 and give 40 fps. A zero
    // sum gives 0 instead of a division by zero.
    if (fps != nullptr) *fps = sum == 0 ? 0.0 : (double)m_live.ring_fill * 1000.0 / (double)sum;
    if (p50 != nullptr) *p50 = Perf_Nearest_Rank(sorted, m_live.ring_fill, 50);
    if (p95 != nullptr) *p95 = Perf_Nearest_Rank(sorted, m_live.ring_fill, 95);
    if (p99 != nullptr) *p99 = Perf_Nearest_Rank(sorted, m_live.ring_fill, 99);
    if (max != nullptr) *max = sorted[m_live.ring_fill - 1];
    if (over_budget != nullptr) *over_budget = over;
    return 1;
}

// Each buffer that is passed must hold 32 bytes. Returns 0 and writes nothing until the first
// window has closed after a start or reset.
int Perf_Live_Get_Display_Lines(char *fps_line, char *ms_line, char *max_line)
{
    if (!m_live.lines_ready) {
        return 0;
    }
    if (fps_line != nullptr) std::snprintf(fps_line, 32, "%s", m_live_fps_line);
    if (ms_line != nullptr) std::snprintf(ms_line, 32, "%s", m_live_ms_line);
    if (max_line != nullptr) std::snprintf(max_line, 32, "%s", m_live_max_line);
    return 1;
}

// Totals since the last Perf_Live_Reset. The outputs are written even when the result is 0, which
// means that no tick has been counted yet.
int Perf_Get_Tick_Accounting(uint32_t *ticks, uint32_t *idle, uint32_t *work_over)
{
    if (ticks != nullptr) *ticks = m_live.ticks;
    if (idle != nullptr) *idle = m_live.idle;
    if (work_over != nullptr) *work_over = m_live.work_over;
    return m_live.ticks > 0 ? 1 : 0;
}
