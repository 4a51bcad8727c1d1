#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "comm/transfer/xmodem.h"

namespace comm {

// Sends and receives batches of files with Ymodem and Ymodem-G: each file is announced by a block 0 with its name,
// size and time, and travels as an Xmodem-1K transfer; an empty block 0 ends the batch.
class TYmodemProtocol : public TXmodemProtocol {
public:
    TYmodemProtocol(TPort& port, bool use1K, bool gMode, std::uint16_t options = 0);

protected:
    enum class YState : std::uint8_t {
        TxStart,
        TxHandshake,
        TxAnnounce,
        TxBlock0,
        TxDrain,
        TxAnswer,
        TxFileStart,
        TxFileData,
        TxEndOfBatch,
        TxLastDrain,
        TxLastAnswer,
        TxDone,
        RxNewBlock0,
        RxInvite,
        RxWait,
        RxBlockStart,
        RxCollect,
        RxReadBlock0,
        RxFileStart,
        RxFileData,
        RxEnd,
        RxDone,
    };

    void PrepareTransmit() override;
    StepResult TransmitStep() override;
    void PrepareReceive() override;
    StepResult ReceiveStep() override;
    std::uint8_t FirstBlockNumber() override { return block0Done_; }
    bool CompleteReceivedFile() override;

private:
    // Fills `block0_` for `nextPath_`; false when the file cannot be sent.
    bool Announce();
    // Reads a received block 0; false at the end of the batch or for a name that may not be stored.
    bool ParseBlock0(bool& endOfBatch);
    bool CountBlockError();

    std::uint8_t block0Done_ = 0;
    YState yState_ = YState::TxStart;
    std::string nextPath_;
    std::int64_t savedFileSize_ = 0;
    bool block0Sent_ = false;
    std::array<std::uint8_t, 1029> block0_{};
    std::int64_t recvFileDate_ = 0;
    // Receiving: a file of the batch has just ended, and no block 0 has come since.
    bool fileEnded_ = false;
    std::uint8_t repeatedEots_ = 0;
};

}  // namespace comm
