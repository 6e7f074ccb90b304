/*
 * Plays one single-channel upload after another. It reads a fixed-size header, answers it with an
 * optional stray prefix and a go-ahead byte, then reads the header's count of fixed-size records,
 * acknowledging each with the low byte of its sum, and hands the whole image to the journal.
 * Faults from the options change the go-ahead and one acknowledgement. A TTransferAbandoned raised
 * during one upload is noted, and the next upload is awaited.
 */
#include "sim/single_channel.h"

#include "sim/sim_journal.h"
#include "sim/sim_line.h"

#include <algorithm>
#include <span>

namespace {

constexpr std::size_t kHeaderSize = 30;
constexpr std::size_t kRecordSize = 8;
constexpr std::size_t kCountOffset = 10;
constexpr std::size_t kNameOffset = 12;
constexpr std::size_t kNameSize = 8;
constexpr std::size_t kMaxRecords = 1500;

} // namespace

TSingleChannelInstrument::TSingleChannelInstrument(const TSimOptions& options, TSimLine& line,
                                                   TSimJournal& journal)
    : options_(options), line_(line), journal_(journal) {}

void TSingleChannelInstrument::Run() {
    for (;;) {
        try {
            TakeUpload();
        } catch (const TTransferAbandoned&) {
            journal_.Note("transfer abandoned");
        }
    }
}

void TSingleChannelInstrument::TakeUpload() {
    const TMs timeout{options_.TransferTimeoutMs};
    // The first byte is read with no timeout given; only the rest of the header is under the
    // transfer timeout.
    TBytes image{line_.Read()};
    const TBytes rest = line_.Need(kHeaderSize - 1, timeout);
    image.insert(image.end(), rest.begin(), rest.end());
    AnswerHeader();
    // When refusing, no records are read: the go-ahead 0 ends this upload.
    if (options_.Faults.Refuse) return;
    const std::size_t count =
        std::min<std::size_t>(Le16(std::span(image).subspan(kCountOffset)), kMaxRecords);
    for (std::size_t i = 0; i < count; ++i) {
        const TBytes record = line_.Need(kRecordSize, timeout);
        auto ack = static_cast<uint8_t>(ByteSum16(record)); // the sum modulo 256
        if (static_cast<long>(i) == options_.Faults.WrongAckAtRecord) {
            ++ack;
            journal_.Note("record " + std::to_string(i) + " bad ack");
        }
        line_.Write(TBytes{ack});
        image.insert(image.end(), record.begin(), record.end());
    }
    const int number = journal_.KeepImage(image);
    const std::string name = TextField(std::span(image).subspan(kNameOffset, kNameSize));
    journal_.Note("upload " + std::to_string(number) + " " + name);
}

void TSingleChannelInstrument::AnswerHeader() {
    TBytes answer = options_.Faults.StrayBeforeGoAhead;
    answer.push_back(options_.Faults.Refuse ? 0 : 1);
    if (options_.Faults.Refuse) journal_.Note("refused");
    line_.Write(answer);
}
