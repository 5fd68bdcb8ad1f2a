/*
 * Sends a unit's web page files over a serial port, grouped by file type. Run first finds every
 * file of each type under a folder (FindFiles, ordered by the number leading each name). It
 * refuses the run when one type has too many files or, on narrow-length units, when a file is too
 * large, and only then opens the port and makes the handshake of ConnectToUnit. The stream is then
 * a type count and, for each type, its code byte, every file through SendFile, and 0xFF; an 'A'
 * ends it and must be answered by some byte. A ReadLimit guard restores the port's read limit when
 * Run returns.
 */
#include "link/HtmlDownload.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "link/UnitLink.h"
#include "plc/DefinitionFiles.h"
#include "plc/FileFinder.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// The command that switches the unit to web page reception; ConnectToUnit waits for this same byte
// to come back.
constexpr uint8_t kWebCommand = 0x40;
// The byte the unit answers each chunk with; WaitForChunkAnswer passes over any other byte that
// arrives before it.
constexpr uint8_t kChunkAck = 0xB0;
// The single byte that must come right after a file's last chunk answer.
constexpr uint8_t kFileAck = 0xD0;
// Written after the files of each type.
constexpr uint8_t kTypeEnd = 0xFF;
// The last byte of a run that sent every file; any byte that comes back counts as the unit's
// answer.
constexpr uint8_t kEnd = 'A';
// Read limit for every read once the handshake has succeeded.
constexpr uint32_t kReadLimitMs = 1000;
// Time a chunk's answer may take, counted from when the chunk has left the line.
constexpr uint32_t kChunkWaitMs = 2000;
// Time allowed for the echo of kWebCommand.
constexpr uint32_t kCommandWaitMs = 6000;
constexpr unsigned kInfo = linkmb::kOk | linkmb::kIconInformation;

// The part after the last backslash or slash; a path with neither is returned whole.
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The number at the start of the name without its extension.
unsigned long NameKey(const std::string& path) {
    std::string name = BaseName(path);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    unsigned long key = 0;
    // Digits are taken only up to the first non-digit: "12page.htm" gives 12 and "index.htm" gives
    // 0, so files without a leading number sort before numbered ones.
    for (char c : name) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        key = key * 10 + unsigned(c - '0');
    }
    return key;
}

// Restores the port's read limit when a run ends.
struct ReadLimit {
    CSerialPort& port;
    uint32_t saved;
    // The port's current limit is saved before ms is set. Run passes the current limit itself, so
    // the guard changes nothing at first and only undoes the 1000 ms that ConnectToUnit sets
    // later.
    ReadLimit(CSerialPort& p, uint32_t ms) : port(p), saved(p.GetReadLimit()) { port.SetReadLimit(ms); }
    ~ReadLimit() { port.SetReadLimit(saved); }
};

}  // namespace

// The log file at logPath is emptied on construction; SendFile writes to it only while it is open,
// and Run closes it.
CHtmlDownload::CHtmlDownload(CSerialPort& port, IHtmlDownloadReporter& reporter, std::string logPath)
    : m_port(port), m_reporter(reporter), m_log(logPath, std::ios::trunc) {}

// Types for wide-length units: five extensions with codes 1 to 5. Run sends each listed type, and
// a type with no files found gets nothing between its code and 0xFF.
std::vector<WebFileType> CHtmlDownload::WideTypes() {
    return {{".htm", 1}, {".gif", 2}, {".css", 3}, {".js", 4}, {".jar", 5}};
}

// Wide-length units take their pages from the product's folder and narrow-length units from the
// program's HTML folder; any other device gets an empty folder.
std::string CHtmlDownload::WebFolder(unsigned deviceId, const std::string& product) {
    if (HasWideLengths(deviceId)) return deffiles::ProductFolder(product) + "\\Web Pages";
    if (HasNarrowLengths(deviceId)) return platform::GetProgramFolder() + "HTML\\";
    return std::string();
}

// An extension is listed only when the folder's top level has at least one non-directory entry
// matching it. Types keep the table's order (.html, .png, .jar, codes 1 to 3), and the inner break
// lists each one at most once.
std::vector<WebFileType> CHtmlDownload::NarrowTypes(const std::string& folder) {
    std::vector<WebFileType> types;
    const std::vector<std::string> names = platform::ListDirectory(platform::ResolvePath(folder));
    const WebFileType all[3] = {{".html", 1}, {".png", 2}, {".jar", 3}};
    for (const WebFileType& type : all) {
        for (const std::string& name : names) {
            const std::string path = CPathName::AddBackslash(folder) + name;
            if (MatchesFileMask(name, "*" + type.first) &&
                !(platform::GetFileAttributes(platform::ResolvePath(path)) & platform::FILE_ATTRIBUTE_DIRECTORY)) {
                types.push_back(type);
                break;
            }
        }
    }
    return types;
}

// The mask puts a wildcard on both sides of the extension and the search goes into subfolders, so
// ".htm" also finds "page.html". PumpMessages is called as the search runs. Each entry keeps the
// long path when there is one, else the full path, and its size is cut to 32 bits.
std::vector<WebFileEntry> CHtmlDownload::FindFiles(const std::string& folder, const std::string& extension) {
    CFileFinder finder;
    finder.SetProgressTarget([](CFileFinder*, int, void* user) { static_cast<IHtmlDownloadReporter*>(user)->PumpMessages(); },
                             &m_reporter);
    CFileFinder::CFindOpts options;
    options.sBaseFolder = folder;
    options.sFileMask = "*" + extension + "*";
    options.bSubfolders = 1;
    options.dwOptionsFlags = CFileFinder::FIND_ATTRIBUTES;
    options.dwFileAttributes = platform::FILE_ATTRIBUTE_ARCHIVE;
    finder.RemoveAll();
    finder.SearchFolder(options);
    std::vector<WebFileEntry> files;
    for (int i = 0; i < finder.GetFileCount(); ++i) {
        CPathName path = finder.GetFilePath(i);
        uint64_t size = 0;
        path.GetFileSize(size);
        files.push_back({path.GetLongPath().empty() ? path.GetFullPath() : path.GetLongPath(), uint32_t(size)});
    }
    SortFoundFiles(files);
    return files;
}

void CHtmlDownload::SortFoundFiles(std::vector<WebFileEntry>& files) {
    // Files with equal keys keep the order the search found them in.
    std::stable_sort(files.begin(), files.end(),
                     [](const WebFileEntry& a, const WebFileEntry& b) { return NameKey(a.path) < NameKey(b.path); });
}

std::string CHtmlDownload::TooManyFilesMessage(const std::string& extension) const {
    return "More than " + std::to_string(kMaxFilesOfType) + " files of type " + extension +
           " were found. At most " + std::to_string(kMaxFilesOfType) +
           " files of one type can be downloaded; nothing was sent.";
}

// Two stages. First the shared handshake, which expects the low byte of deviceId as product code
// and has kMsgWebMismatch as its mismatch message. Then kWebCommand, whose echo must be the first
// byte read within 6000 ms.
int CHtmlDownload::ConnectToUnit(unsigned deviceId) {
    HandshakeOptions options;
    options.expectedProductCode = static_cast<uint8_t>(deviceId);
    options.answerPauseMs = 0;
    options.confirm = HandshakeOptions::Confirm::AnyButMismatch;
    options.mismatchMessage = kMsgWebMismatch;
    options.mismatchFlags = linkmb::kOk | linkmb::kIconStop;
    options.noticeBeforeMessage = true;
    CUnitLink link(m_port);
    if (link.ConnectToUnit(options) != 0) return -1;

    // From here on every read waits at most 1000 ms.
    m_port.SetReadLimit(kReadLimitMs);
    link.SendCommand(kWebCommand, kWebCommand);
    // Whatever is in the receive buffer once the command has been written is dropped, so only a
    // byte arriving afterwards is taken as the answer.
    m_port.PurgeComm(PURGE_RXCLEAR);
    platform::Clock& clock = m_port.GetClock();
    const uint32_t start = clock.GetTickCount();
    while (clock.GetTickCount() - start < kCommandWaitMs) {
        // A read that timed out is retried until the 6000 ms have passed, unless the line is down
        // or the port has been closed.
        if (m_port.ReadByte() == -1) {
            if (m_port.IsLineDown() || !m_port.IsOpen()) return -1;
            continue;
        }
        // The first byte read decides: anything but 0x40 fails at once.
        return m_port.GetReceivedByte() == kWebCommand ? 0 : -1;
    }
    return -1;
}

// Reads byte by byte for up to 2000 ms and passes over every byte that is not 0xB0. A read that
// brings nothing within the 1000 ms read limit ends the wait as a failure.
bool CHtmlDownload::WaitForChunkAnswer() {
    platform::Clock& clock = m_port.GetClock();
    const uint32_t start = clock.GetTickCount();
    while (clock.GetTickCount() - start < kChunkWaitMs) {
        if (m_port.ReadByte() == -1) return false;
        if (m_port.GetReceivedByte() == kChunkAck) return true;
    }
    return false;
}

// Closes the port first, then shows the message as an error box with an information icon.
void CHtmlDownload::Fail(const std::string& message) {
    m_port.Close();
    m_reporter.ShowMessage(message, "Error", kInfo);
}

// Each file in turn is read whole up to kTransferFileCap and its size logged. Then come its length
// field, its chunks (each answered with 0xB0) and a final 0xD0. Any failure closes the port, shows
// a message and returns -1, so later files are not sent.
int CHtmlDownload::SendFile(const std::vector<WebFileEntry>& files, int lengthBytes) {
    for (size_t number = 0; number < files.size(); ++number) {
        const WebFileEntry& entry = files[number];
        std::string bytes, error;
        if (!platform::ReadFileSafely(entry.path, platform::kTransferFileCap, bytes, error)) {
            m_port.Close();
            m_reporter.SetProgressPos(0);
            m_reporter.ShowMessage("The file " + entry.path + " cannot be opened.", "Error", kInfo);
            return -1;
        }
        const std::vector<uint8_t> data(bytes.begin(), bytes.end());
        if (m_log.is_open()) {
            m_log << " File Number - " << number << "\n" << " Size - " << data.size() << "\n";
            m_log.flush();
        }
        // The length is rounded up to even to match the padding byte an odd file gets: a 999-byte
        // file is announced as 1000.
        const uint32_t length = uint32_t(data.size() + (data.size() & 1));
        uint8_t field[4];
        // Big-endian in lengthBytes bytes (2 or 4): a length of 1000 in two bytes goes as 0x03
        // 0xE8.
        for (int i = 0; i < lengthBytes; ++i) field[i] = uint8_t(length >> (8 * (lengthBytes - 1 - i)));
        m_port.Write(field, size_t(lengthBytes));

        m_reporter.SetStatusText(kWebDownloading);
        m_reporter.SetFileName(BaseName(entry.path));
        const int start = 2;
        m_reporter.SetProgressPos(start);

        // The chunks: a short file whole (an odd one ending in 0x00), a longer one in
        // pieces of 512 (an odd last piece followed by a space).
        std::vector<std::vector<uint8_t>> chunks;
        // Example with 512-byte chunks: a 1101-byte file is announced as 1102 and goes as 512, 512
        // and 77 bytes plus a space, 78 bytes, which adds up to the announced length.
        if (length <= kChunk) {
            chunks.push_back(data);
            if (data.size() & 1) chunks.back().push_back(0x00);
        } else {
            for (size_t at = 0; at < data.size(); at += kChunk) {
                const size_t n = std::min(kChunk, data.size() - at);
                chunks.emplace_back(data.begin() + long(at), data.begin() + long(at + n));
                if (n & 1) chunks.back().push_back(0x20);
            }
        }
        for (size_t i = 0; i < chunks.size(); ++i) {
            const auto& chunk = chunks[i];
            m_port.Write(chunk.data(), chunk.size());
            // The unit's second for its answer starts once the chunk has left the line
            // (about 533 ms for 512 bytes at 9600 baud), not when it was handed over.
            m_port.WaitUntilSent();
            // The bar (0 to 100) moves across the file, however many chunks it has.
            m_reporter.SetProgressPos(start + int((100 - start) * (i + 1) / chunks.size()));
            if (!WaitForChunkAnswer()) {
                Fail(kMsgWebFileError);
                return -1;
            }
        }
        // After the last chunk's 0xB0 the very next byte must be 0xD0; no bytes are skipped here,
        // unlike for chunk answers.
        if (m_port.ReadByte() == -1 || m_port.GetReceivedByte() != kFileAck) {
            Fail(kMsgWebFileError);
            return -1;
        }
    }
    return 0;
}

CHtmlDownload::Result CHtmlDownload::Run(const std::string& portName, unsigned deviceId, const std::string& folder,
                                         const std::vector<WebFileType>& types) {
    if (types.empty()) {
        m_reporter.ShowMessage(kMsgWebNoFiles, "Error", kInfo);
        return Result::NoFiles;
    }
    // Every file is found and measured before the unit hears anything, so that a run
    // refused for its files leaves the unit untouched.
    std::vector<std::vector<WebFileEntry>> found;
    for (const WebFileType& type : types) {
        found.push_back(FindFiles(folder, type.first));
        // Each type is checked as soon as it is found, so later types are not searched once one
        // type has too many files.
        if (found.back().size() > kMaxFilesOfType) {
            m_reporter.ShowMessage(TooManyFilesMessage(type.first), "Error", kInfo);
            return Result::TooManyFiles;
        }
        // Narrow-length units take only files whose even-rounded size stays below kSmallFileLimit;
        // wide-length units have no such limit here.
        if (!HasWideLengths(deviceId))
            for (const WebFileEntry& f : found.back())
                if (f.size + (f.size & 1) >= kSmallFileLimit) {
                    m_reporter.ShowMessage(kMsgWebTooLarge, "", kInfo);
                    return Result::TooLarge;
                }
    }

    if (m_port.Open(portName) != 0) {
        m_reporter.ShowMessage(kMsgWebPortBusy, "Error", kInfo);
        return Result::PortNotOpened;
    }
    ReadLimit limit(m_port, m_port.GetReadLimit());  // restored at the end of the run
    if (ConnectToUnit(deviceId) != 0) {
        m_port.Close();
        m_reporter.ShowMessage(kMsgWebCommError, "", kInfo);
        return Result::ConnectFailed;
    }
    // The count travels in one byte, so it is taken modulo 256.
    const uint8_t count = uint8_t(types.size());
    m_port.Write(&count, 1);
    // This width is used for every file's length field in SendFile.
    const int lengthBytes = HasWideLengths(deviceId) ? 4 : 2;
    bool sent = true;
    for (size_t i = 0; i < types.size(); ++i) {
        // A type with no files found still sends its code, followed directly by 0xFF.
        m_port.Write(&types[i].second, 1);
        if (SendFile(found[i], lengthBytes) != 0) {
            sent = false;
            break;
        }
        m_port.Write(&kTypeEnd, 1);
    }
    // The log is closed whether or not every file went; m_logClosed keeps a later run on this
    // object from closing it again.
    if (!m_logClosed) {
        m_log.close();
        m_logClosed = true;
    }
    // FileFailed stays when SendFile stopped; SendFile has already shown its message.
    Result result = Result::FileFailed;
    if (sent) {
        m_port.Write(&kEnd, 1);
        // Any byte that answers kEnd counts as success; its value is not checked.
        if (m_port.ReadByte() == -1) {
            m_reporter.ShowMessage(kMsgWebNoResponse, "", linkmb::kOk);
            result = Result::NoResponse;
        } else {
            m_reporter.ShowMessage(kMsgWebDone, "Complete", kInfo);
            result = Result::Done;
        }
    }
    m_port.Close();
    return result;
}
