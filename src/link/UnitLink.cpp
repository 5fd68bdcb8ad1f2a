/*
 * The serial exchanges the transfer sequences are built from: the handshake that connects and
 * checks the unit's product code, two-byte commands with a wait for their echo, a framed setup
 * record, a byte stream cut into checked, padded blocks and closed by 0x00 0x00, and the restart.
 * Every exchange runs on the shared port and reports through Reporter(), marking the connection
 * line or the current step line. g_bLinkFailed carries a product mismatch from the handshake to
 * later code, and ClearLinkState resets it together with g_bProductMismatch.
 */
#include "link/UnitLink.h"

#include <algorithm>
#include <cstring>

#include "link/SystemDataUpload.h"

// Set to 1 by ConnectToUnit only on a product mismatch with options.setLinkFailed; nothing here
// clears it but ClearLinkState.
int g_bLinkFailed = 0;

void ClearLinkState() {
    g_bLinkFailed = 0;
    g_bProductMismatch = 0;
}

namespace {
constexpr uint32_t kWrongAnswerPauseMs = 2000;
constexpr uint32_t kConfirmPauseMs = 1000;
constexpr uint32_t kEndPauseMs = 1000;
// Five tries to start with; after four complete but wrong answers, the count is replaced once by
// twenty more tries.
constexpr int kHandshakeTries = 5;
constexpr int kWrongAnswersBeforeRetry = 4;
constexpr int kRetryTries = 20;
constexpr uint8_t kPadding = 0xFF;
}  // namespace

// Shown by SendBlocks before anything goes on the line, naming the allowed range 1..maxBlockSize.
std::string InvalidBlockSizeMessage(int blockSize, int maxBlockSize) {
    return "Invalid block size " + std::to_string(blockSize) +
           " in the product file. The block size must be 1 to " + std::to_string(maxBlockSize) +
           " bytes. Nothing was sent to the unit.";
}

// The product code is the third byte of the handshake answer; a code in this list is flagged in
// HandshakeResult::alternateGroup.
bool CUnitLink::IsAlternateHandshakeProduct(uint8_t productCode) {
    static constexpr uint8_t kGroup[] = {'S', 'U', 'Z', 'V', 'Y', 'W', '\\', '`'};
    return std::find(std::begin(kGroup), std::end(kGroup), productCode) != std::end(kGroup);
}

void CUnitLink::SetStandardLine() { m_port.SetCommParams(9600, 8, 0, 0); }

// The result is always reset, and filled even when the caller passes null (a local copy is used
// then). Trace of the try counter: four wrong answers take tries from 5 to 1, then tries becomes
// 20 and wrong becomes -20, so at most 24 commands are written. A silent unit never counts as
// wrong, so it gets only 5 tries.
int CUnitLink::ConnectToUnit(const HandshakeOptions& options, HandshakeResult* result) {
    HandshakeResult local;
    HandshakeResult& r = result ? *result : local;
    r = HandshakeResult{};

    Reporter().MarkConnection(LineState::None);
    if (!m_port.IsOpen()) {  // nothing to try; the caller reports the failed connection
        Reporter().MarkConnection(LineState::Failed);
        return -1;
    }
    SetStandardLine();
    m_port.PurgeComm(PURGE_TXCLEAR | PURGE_RXCLEAR);

    // Handshake byte first, then the normal or the alternate connect command.
    const uint8_t command[2] = {unitcmd::kHandshake, options.alternateCommand
                                                         ? unitcmd::kConnectAlternate
                                                         : unitcmd::kConnect};
    uint8_t answer[5];
    bool accepted = false;
    int tries = kHandshakeTries;
    int wrong = 0;
    while (tries > 0) {
        // A stop asked while a unit does not answer is heard before the next try, not after
        // all of them.
        if (r.tries > 0 && Reporter().StopAsked()) {
            r.stopped = true;
            break;
        }
        m_port.Write(command, sizeof command);
        m_port.PurgeComm(PURGE_RXCLEAR);
        ++r.tries;
        std::memset(answer, 0, sizeof answer);
        if (options.answerPauseMs) Sleep(options.answerPauseMs);
        // Read gives -1 when fewer than five bytes arrive; the zeroed buffer keeps a short answer
        // from matching leftovers.
        bool complete = m_port.Read(answer, sizeof answer) != -1;
        // Bytes 0, 1, 3 and 4 are fixed; byte 2 is the product code and is judged after the loop.
        if (complete && answer[0] == 0x01 && answer[1] == 0x02 && answer[3] == 0x01 &&
            answer[4] == 0x01) {
            accepted = true;
            break;
        }
        if (complete) {  // a wrong answer; a missing one has waited in the read already
            ++wrong;
            ++r.wrongAnswers;
            Sleep(kWrongAnswerPauseMs);
        }
        --tries;
        if (wrong == kWrongAnswersBeforeRetry) {
            tries = kRetryTries;
            wrong = -kRetryTries;  // so the reset happens once
        }
    }

    if (!accepted) {
        Reporter().MarkConnection(LineState::Failed);
        r.outcome = HandshakeOutcome::NoAnswer;
        return -1;
    }

    r.productCode = answer[2];
    r.alternateGroup = IsAlternateHandshakeProduct(answer[2]);
    Reporter().MarkConnection(LineState::Succeeded);

    // With noticeBeforeMessage the notice goes out before the message and once more after it, so
    // the unit gets it twice; otherwise only after the message.
    if (answer[2] != options.expectedProductCode) {
        const uint8_t notice[2] = {unitcmd::kMismatch, unitcmd::kMismatch};
        if (options.noticeBeforeMessage) {
            if (options.setLinkFailed) g_bLinkFailed = 1;
            m_port.Write(notice, sizeof notice);
        }
        if (!options.mismatchMessage.empty())
            Reporter().ShowMessage(options.mismatchMessage, options.mismatchCaption,
                                   options.mismatchFlags);
        if (options.setLinkFailed) g_bLinkFailed = 1;
        m_port.Write(notice, sizeof notice);
        r.outcome = HandshakeOutcome::ProductMismatch;
        return -1;
    }

    // Two confirm bytes a second apart; the unit's one-byte answer decides the outcome.
    Sleep(kConfirmPauseMs);
    m_port.WriteByte(unitcmd::kConfirm);
    Sleep(kConfirmPauseMs);
    m_port.WriteByte(unitcmd::kConfirm);
    if (m_port.ReadByte() == -1) {
        Reporter().MarkConnection(LineState::Failed);
        r.outcome = HandshakeOutcome::NotConfirmed;
        return -1;
    }
    uint8_t confirm = m_port.GetReceivedByte();
    // Exact02 refuses any byte but kConfirm and leaves the connection line marked succeeded;
    // AnyButMismatch refuses only kMismatch and marks it failed; any other setting accepts
    // whatever byte came.
    if (options.confirm == HandshakeOptions::Confirm::Exact02 && confirm != unitcmd::kConfirm) {
        r.outcome = HandshakeOutcome::Refused;  // no change of the display
        return -1;
    }
    if (options.confirm == HandshakeOptions::Confirm::AnyButMismatch &&
        confirm == unitcmd::kMismatch) {
        Reporter().MarkConnection(LineState::Failed);
        r.outcome = HandshakeOutcome::Refused;
        return -1;
    }
    Reporter().ClearSummary();
    r.outcome = HandshakeOutcome::Connected;
    return 0;
}

int CUnitLink::SendCommand(uint8_t first, uint8_t second) {
    const uint8_t command[2] = {first, second};
    return m_port.Write(command, sizeof command);
}

// Returns Expected when the first byte read equals `command`, Other with that byte stored in
// `received`, None when nothing came.
AnswerResult CUnitLink::WaitForEcho(uint8_t command, uint8_t* received) {
    // The watchdog is checked between reads, and a read never waits past it, so the wait
    // ends by itself: at most the watchdog's time plus one further read.
    if (!m_port.IsOpen()) return AnswerResult::None;  // the caller reports it
    platform::Clock& clock = m_port.GetClock();
    const uint32_t limit = m_port.GetReadLimit();
    const uint32_t start = clock.GetTickCount();
    int waitState = 1;
    bool got = false;
    while (waitState == 1) {
        uint32_t elapsed = clock.GetTickCount() - start;
        if (elapsed >= kEchoWatchdogMs) {
            waitState = 2;
            break;
        }
        // Each read waits no longer than the watchdog time left: with 800 ms left and a longer
        // port limit, the read waits at most 800 ms. The port's own limit is restored right after.
        m_port.SetReadLimit(std::min(limit, kEchoWatchdogMs - elapsed));
        int rc = m_port.ReadByte();
        m_port.SetReadLimit(limit);
        if (rc == 0) {
            waitState = 0;
            got = true;
        } else if (!m_port.IsOpen() || m_port.IsLineDown()) {
            break;
        }
    }
    // Once the watchdog ran out, one last read with the port's full limit still gets a chance.
    if (waitState == 2) got = m_port.ReadByte() == 0;
    if (!got) return AnswerResult::None;
    uint8_t byte = m_port.GetReceivedByte();
    if (received) *received = byte;
    return byte == command ? AnswerResult::Expected : AnswerResult::Other;
}

// The command byte is sent twice, as one two-byte write.
AnswerResult CUnitLink::SendCommandWaitEcho(uint8_t command, uint8_t* received) {
    if (!m_port.IsOpen()) return AnswerResult::None;
    SendCommand(command, command);
    return WaitForEcho(command, received);
}

// Unlike SendCommandWaitEcho, one plain read after the optional pause, compared with `expected`
// rather than with the command.
AnswerResult CUnitLink::SendCommandReadAnswer(uint8_t command, uint32_t pauseMs,
                                              uint8_t expected, uint8_t* received) {
    if (!m_port.IsOpen()) return AnswerResult::None;
    SendCommand(command, command);
    if (pauseMs) Sleep(pauseMs);
    if (m_port.ReadByte() == -1) return AnswerResult::None;
    uint8_t byte = m_port.GetReceivedByte();
    if (received) *received = byte;
    return byte == expected ? AnswerResult::Expected : AnswerResult::Other;
}

// Frame: length byte, record, then a check byte equal to the length XORed with every record byte.
// For {0x01, 0x02}: 2 ^ 1 ^ 2 = 0x01. The unit must answer kAck, then 0x00 0x00 must be answered
// with kComplete.
int CUnitLink::SendFramedBlock(const uint8_t* record, size_t length) {
    // The length travels in one byte: a longer record would lose its tail without notice.
    if (length > 255) {
        Reporter().MarkStep(LineState::Failed);
        Reporter().ShowMessage("Invalid setup record length " + std::to_string(length) +
                                   ". A record holds at most 255 bytes. Nothing was sent to the unit.",
                               "", linkmb::kOk | linkmb::kIconStop);
        return -1;
    }
    if (!m_port.IsOpen()) {
        Reporter().MarkStep(LineState::Failed);
        CommError();
        return -1;
    }
    const uint8_t n = static_cast<uint8_t>(length);
    uint8_t check = n;
    for (size_t i = 0; i < length; ++i) check ^= record[i];

    m_port.WriteByte(n);
    m_port.Write(record, length);
    m_port.WriteByte(check);

    Sleep(kEndPauseMs);
    if (m_port.ReadByte() == -1 || m_port.GetReceivedByte() != unitcmd::kAck) {
        Reporter().MarkStep(LineState::Failed);
        CommError();
        return -1;
    }
    m_port.WriteByte(0x00);
    m_port.WriteByte(0x00);
    Sleep(kEndPauseMs);
    if (m_port.ReadByte() == -1) {
        Reporter().MarkStep(LineState::Failed);
        CommError();
        return -1;
    }
    // A wrong closing answer fails the step but shows no communication error.
    if (m_port.GetReceivedByte() != unitcmd::kComplete) {
        Reporter().MarkStep(LineState::Failed);
        return -1;
    }
    Reporter().MarkStep(LineState::Succeeded);
    return 0;
}

// The stream is cleared first so an earlier end-of-file does not block the seek. When `start` lies
// past the end, kind 1 reads from 0 and other kinds from 32, which gives nothing when the file is
// shorter than 32 bytes.
std::vector<uint8_t> CUnitLink::ReadFileFrom(std::istream& file, long start, int kind) {
    file.clear();
    file.seekg(0, std::ios::end);
    std::streamoff length = file.tellg();
    if (length < 0) length = 0;
    if (length < start) start = kind == 1 ? 0 : 32;
    std::vector<uint8_t> data;
    if (length > start) {
        data.resize(static_cast<size_t>(length - start));
        file.seekg(start, std::ios::beg);
        file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Trimmed to what the read actually delivered.
        data.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    }
    return data;
}

int CUnitLink::SendFileBlocks(std::istream& file, long start, int blockSize, int kind,
                              StreamOutcome* outcome) {
    const std::vector<uint8_t> data = ReadFileFrom(file, start, kind);
    return SendBlocks(data.data(), data.size(), blockSize, kMaxFileBlockSize, std::string(),
                      outcome);
}

// Each frame carries the full block size in two big-endian bytes, then exactly `blockSize` data
// bytes, then the XOR of all of them. Example: 1000 bytes in 256-byte blocks give three full
// frames and a fourth holding 232 bytes plus 24 bytes of 0xFF. Empty data sends no frames, only
// the closing bytes.
int CUnitLink::SendBlocks(const uint8_t* data, size_t size, int blockSize, int maxBlockSize,
                          const std::string& wrongEndMessage, StreamOutcome* outcome) {
    StreamOutcome local = StreamOutcome::Done;
    StreamOutcome& out = outcome ? *outcome : local;

    if (blockSize <= 0 || blockSize > maxBlockSize) {
        Reporter().ShowMessage(InvalidBlockSizeMessage(blockSize, maxBlockSize), "",
                               linkmb::kOk | linkmb::kIconStop);
        out = StreamOutcome::InvalidBlockSize;
        return -1;
    }
    if (!m_port.IsOpen()) {
        CommError();
        out = StreamOutcome::BlockNotAnswered;
        return -1;
    }
    const size_t block = static_cast<size_t>(blockSize);
    const size_t full = size / block;
    const size_t rest = size % block;


    // One frame buffer sized from the block size in use: length, data, check byte.
    std::vector<uint8_t> frame(block + 3);
    // The header states the block size even for the padded last frame, not the count of real
    // bytes.
    frame[0] = static_cast<uint8_t>(block >> 8);
    frame[1] = static_cast<uint8_t>(block & 0xFF);
    auto sendFrame = [&](const uint8_t* bytes, size_t count) -> bool {
        std::copy(bytes, bytes + count, frame.begin() + 2);
        std::fill(frame.begin() + 2 + static_cast<long>(count), frame.begin() + 2 + static_cast<long>(block), kPadding);
        uint8_t check = frame[0] ^ frame[1];
        for (size_t i = 0; i < block; ++i) check ^= frame[2 + i];
        frame[2 + block] = check;
        m_port.Write(frame.data(), frame.size());
        if (m_port.ReadByte() == -1) {
            CommError();
            out = StreamOutcome::BlockNotAnswered;
            return false;
        }
        // A byte other than kAck fails as refused, while no byte at all fails as unanswered; both
        // stop the stream at that block.
        if (m_port.GetReceivedByte() != unitcmd::kAck) {
            CommError();
            out = StreamOutcome::BlockRefused;
            return false;
        }
        return true;
    };

    for (size_t k = 0; k < full; ++k) {
        if (!sendFrame(data + k * block, block)) return -1;
        // Moves across the whole file, however many blocks it has.
        Reporter().SetProgressPos(BlockProgress(k + 1, full));
    }
    if (rest > 0 && !sendFrame(data + full * block, rest)) return -1;

    Reporter().SetProgressPos(kProgressMax);
    // The stream ends with 0x00 0x00; only kComplete after the pause counts as done, and a
    // different byte shows `wrongEndMessage` when one was given.
    const uint8_t end[2] = {0x00, 0x00};
    m_port.Write(end, sizeof end);
    Sleep(kEndPauseMs);
    if (m_port.ReadByte() == -1) {
        CommError();
        out = StreamOutcome::EndNotAnswered;
        return -1;
    }
    if (m_port.GetReceivedByte() != unitcmd::kComplete) {
        if (!wrongEndMessage.empty())
            Reporter().ShowMessage(wrongEndMessage, "", linkmb::kOk);
        out = StreamOutcome::EndWrongAnswer;
        return -1;
    }
    out = StreamOutcome::Done;
    return 0;
}

// Returns -1 only when the port is already closed; the restart command is not answered, and the
// port is closed right after it.
int CUnitLink::RestartUnit() {
    if (!m_port.IsOpen()) return -1;
    SetStandardLine();
    m_port.PurgeComm(PURGE_TXCLEAR | PURGE_RXCLEAR);
    SendCommand(unitcmd::kHandshake, unitcmd::kRestart);
    m_port.Close();
    return 0;
}
