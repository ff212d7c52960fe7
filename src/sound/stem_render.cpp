// SPDX-License-Identifier: GPL-3.0-or-later
// Stems in parallel: worker threads take stems from a shared counter; the calling thread
// reports progress and passes on a cancel.
#include "sound/stem_render.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "song/safe_file.h"

namespace tav::sound {

namespace {

// A private copy of what a render reads, so parallel engines share no song (each takes the
// song's play guard, and a guard another engine holds would put its ticks late).
std::unique_ptr<song::Song> CopyForRender(const song::Song& song) {
    auto copy = std::make_unique<song::Song>();
    static_cast<song::SongBlock&>(*copy) = song;
    return copy;
}

struct Shared {
    std::atomic<std::int64_t> done{0};
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int running = 0;                                // workers still at work, under mutex
    AudioWriteResult failure = AudioWriteResult::Done;  // the first failure, under mutex
};

}  // namespace

AudioWriteResult RenderStems(const song::Song& song, const InstrumentSource& source, const RenderOptions& render,
                             const AudioFileOptions& file, std::span<const StemJob> jobs,
                             const AudioProgress& progress, int threads) {
    const RenderLength length = CheckRender(song, render, file);
    if (length.check != AudioWriteResult::Done) return length.check;
    if (jobs.empty()) return AudioWriteResult::BadOptions;
    const auto stems = static_cast<std::int64_t>(jobs.size());
    const std::int64_t total = length.frames * (stems + (file.normalize ? 1 : 0));

    double gain = 1.0;
    if (file.normalize) {
        RenderOptions mix = render;
        mix.audibleTracks = 0xFFFF;
        const auto measured = MeasureNormalizeGain(song, source, mix, file, [&](std::int64_t frames) {
            return !progress || progress(frames, total);
        });
        if (!measured) return AudioWriteResult::Cancelled;
        gain = *measured;
    }
    const std::int64_t before = file.normalize ? length.frames : 0;

    std::vector<std::unique_ptr<song::SafeFileWriter>> outs;
    for (const StemJob& job : jobs) {
        outs.push_back(std::make_unique<song::SafeFileWriter>(job.path));
        if (!outs.back()->Ok()) return WriteFailure(*outs.back());
    }

    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int workers = static_cast<int>(std::min<std::int64_t>(threads > 0 ? threads : cores, stems));
    std::vector<std::unique_ptr<song::Song>> copies;
    for (int w = 0; w < workers; ++w) copies.push_back(CopyForRender(song));

    Shared shared;
    shared.running = workers;
    const auto work = [&](const song::Song& own) {
        for (std::size_t j = shared.next++; j < jobs.size() && !shared.stop; j = shared.next++) {
            RenderOptions one = render;
            one.audibleTracks = jobs[j].audibleTracks;
            std::int64_t told = 0;
            const AudioWriteResult r =
                RenderToDescriptor(own, source, one, file, outs[j]->Descriptor(), gain, [&](std::int64_t frames) {
                    shared.done += frames - told;
                    told = frames;
                    return !shared.stop.load(std::memory_order_relaxed);
                });
            if (r != AudioWriteResult::Done) {
                std::lock_guard lock(shared.mutex);
                if (shared.failure == AudioWriteResult::Done && !shared.stop) shared.failure = r;
                shared.stop = true;
            }
        }
        std::lock_guard lock(shared.mutex);
        if (--shared.running == 0) shared.finished.notify_all();
    };
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w) {
        try {
            pool.emplace_back(work, std::cref(*copies[static_cast<std::size_t>(w)]));
        } catch (const std::system_error&) {
            // No more threads to be had: the workers already started take every stem.
            std::lock_guard lock(shared.mutex);
            shared.running -= workers - w;
            break;
        }
    }
    if (pool.empty()) {
        shared.running = 1;
        work(*copies.front());
    }

    bool cancelled = false;
    {
        std::unique_lock lock(shared.mutex);
        while (shared.running > 0) {
            shared.finished.wait_for(lock, std::chrono::milliseconds(15));
            if (!progress || shared.stop) continue;
            lock.unlock();
            // The progress callback may run the UI's event loop: never under the lock.
            if (!progress(before + shared.done.load(), total)) {
                cancelled = true;
                shared.stop = true;
            }
            lock.lock();
        }
    }
    for (std::thread& t : pool) t.join();
    if (cancelled) return AudioWriteResult::Cancelled;
    if (shared.failure != AudioWriteResult::Done) return shared.failure;
    for (std::size_t i = 0; i < outs.size(); ++i) {
        if (outs[i]->Commit()) continue;
        // The set is taken back whole: the stems already renamed into place go too.
        for (std::size_t k = 0; k < i; ++k) unlink(jobs[k].path.c_str());
        return WriteFailure(*outs[i]);
    }
    if (progress) progress(total, total);
    return AudioWriteResult::Done;
}

}  // namespace tav::sound
