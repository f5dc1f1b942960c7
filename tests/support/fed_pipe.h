// A pipe that a thread of the test fills while the program reads it by its
// path (POSIX: /dev/fd/N): input far larger than any file the tests should
// write, made as it is read and never held anywhere.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace geninst::testing {

class TFedPipe {
public:
    // Without end: until the last reader has closed the pipe.
    static constexpr uint64_t Endless = UINT64_MAX;

    // `head`, then `block` `times` times, then `tail`, and the end of the
    // data; the writing stops early where the readers have all gone.
    TFedPipe(std::string head, std::string block, uint64_t times, std::string tail = {})
        : Head_(std::move(head)), Block_(std::move(block)), Tail_(std::move(tail)), Times_(times) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        Read_ = ends[0];
        Write_ = ends[1];
        Path_ = "/dev/fd/" + std::to_string(Read_);
        Thread_ = std::thread([this] { Feed(); });
    }
    // Closes the test's own reading end, which ends a writing without end.
    ~TFedPipe() {
        close(Read_);
        Thread_.join();
    }
    TFedPipe(const TFedPipe&) = delete;
    TFedPipe& operator=(const TFedPipe&) = delete;

    // Opening it gives a reader of its own.
    const std::string& Path() const { return Path_; }
    // The test's own reading end, to hand to a program it starts.
    int ReadEnd() const { return Read_; }

private:
    void Feed() {
        // A write once the readers are gone fails with EPIPE, without the
        // signal that would end the test.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        bool open = Write(Head_);
        for (uint64_t i = 0; open && (Times_ == Endless || i < Times_); ++i)
            open = Write(Block_);
        if (open) Write(Tail_);
        close(Write_);
    }

    bool Write(const std::string& bytes) const {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t written = write(Write_, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return false;
            done += static_cast<std::size_t>(written);
        }
        return true;
    }

    std::string Head_, Block_, Tail_;
    uint64_t Times_;
    int Read_ = -1, Write_ = -1;
    std::string Path_;
    std::thread Thread_;
};

} // namespace geninst::testing
