#include <QtTest>

#include "SampleRings.h"

#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace {

constexpr int Cap = FloatCircularBuffer::Capacity;

std::vector<float> Run(int first, int count)
{
    std::vector<float> v(static_cast<size_t>(count));
    std::iota(v.begin(), v.end(), float(first));
    return v;
}

bool WriteAll(FloatCircularBuffer &ring, const std::vector<float> &v)
{
    return ring.Write(v.data(), quint32(v.size() * sizeof(float)));
}

}

// The sample rings: a locked ring with a consuming read, and the window rings that
// hand out their newest values oldest first.
class TstSampleRings : public QObject
{
    Q_OBJECT

private slots:
    void fillToCapacityThenOverflow()
    {
        auto ring = std::make_unique<FloatCircularBuffer>();
        ring->Init();
        QVERIFY(WriteAll(*ring, Run(0, Cap - 100)));
        QVERIFY(WriteAll(*ring, Run(0, 100)));
        QCOMPARE(ring->Count(), Cap);
        QCOMPARE(ring->WriteIndex(), 0);
        QVERIFY(WriteAll(*ring, Run(0, 1)));   // one more empties the ring, the new sample with it
        QCOMPARE(ring->Count(), 0);
        QCOMPARE(ring->WriteIndex(), 0);
        QCOMPARE(ring->ReadIndex(), 0);
    }

    void refusedWrites()
    {
        auto ring = std::make_unique<FloatCircularBuffer>();
        QVERIFY(WriteAll(*ring, Run(0, 10)));
        const std::vector<float> tooMany = Run(0, Cap + 1);
        QVERIFY(!WriteAll(*ring, tooMany));
        const float one = 1;
        QVERIFY(!ring->Write(&one, 3));   // less than one whole element
        QCOMPARE(ring->Count(), 10);
        QCOMPARE(ring->WriteIndex(), 10);
        auto shorts = std::make_unique<ShortCircularBuffer>();
        const qint16 s[2] = {7, 8};
        QVERIFY(!shorts->Write(s, 1));
        QVERIFY(shorts->Write(s, 3));   // one whole element; the odd byte is not taken
        QCOMPARE(shorts->Count(), 1);
        qint16 out = 0;
        QVERIFY(shorts->Read(&out, 1));
        QCOMPARE(out, qint16(7));
    }

    void reads()
    {
        auto ring = std::make_unique<FloatCircularBuffer>();
        float out[8] = {};
        QVERIFY(!ring->Read(out, 1));   // empty
        QVERIFY(WriteAll(*ring, Run(1, 5)));
        QVERIFY(!ring->Read(out, 6));
        QVERIFY(!ring->Read(out, -1));
        QCOMPARE(ring->Count(), 5);
        QCOMPARE(ring->ReadIndex(), 0);
        QVERIFY(ring->Read(out, 5));
        QCOMPARE(std::vector<float>(out, out + 5), Run(1, 5));
        QCOMPARE(ring->Count(), 0);
    }

    // A write and a read across the end of the storage give the samples back in order.
    void acrossTheEnd()
    {
        auto ring = std::make_unique<FloatCircularBuffer>();
        std::vector<float> sink(static_cast<size_t>(Cap));
        QVERIFY(WriteAll(*ring, Run(0, Cap - 5)));
        QVERIFY(ring->Read(sink.data(), Cap - 5));
        QVERIFY(WriteAll(*ring, Run(100, 12)));
        QCOMPARE(ring->WriteIndex(), 7);
        std::vector<float> out(12);
        QVERIFY(ring->Read(out.data(), 12));
        QCOMPARE(out, Run(100, 12));
        QCOMPARE(ring->ReadIndex(), 7);
    }

    // One writer and one reader thread share a ring; the reader gets every sample in order.
    void sharedByTwoThreads()
    {
        auto ring = std::make_unique<FloatCircularBuffer>();
        constexpr int Block = 1000, Blocks = 300;   // fewer than the capacity in all: no overflow
        std::thread writer([&] {
            for (int b = 0; b < Blocks; ++b)
                WriteAll(*ring, Run(b * Block, Block));
        });
        bool inOrder = true;
        std::thread reader([&] {
            std::vector<float> out(Block);
            for (int b = 0; b < Blocks;) {
                if (!ring->Read(out.data(), Block)) {
                    std::this_thread::yield();
                    continue;
                }
                inOrder = inOrder && out == Run(b * Block, Block);
                ++b;
            }
        });
        writer.join();
        reader.join();
        QVERIFY(inOrder);
        QCOMPARE(ring->Count(), 0);
    }

    void windowRing()
    {
        FloatCircularBufferForWaveform ring;
        ring.Reset();
        std::vector<float> out(1280);
        QVERIFY(ring.Snapshot(out.data()));
        QCOMPARE(out, std::vector<float>(1280, 0.0f));

        const std::vector<float> first = Run(0, 1280);
        QVERIFY(ring.Append(first.data(), 1280));   // ends exactly at the capacity
        QCOMPARE(ring.WriteIndex(), 0);
        QVERIFY(ring.Snapshot(out.data()));
        QCOMPARE(out, first);   // write index 0: the storage as it is

        const std::vector<float> newer = Run(5000, 3);
        QVERIFY(ring.Append(newer.data(), 3));
        QVERIFY(ring.Snapshot(out.data()));
        QCOMPARE(out.front(), 3.0f);   // write index 3: storage element 3 comes first
        QCOMPARE(std::vector<float>(out.end() - 3, out.end()), newer);

        const std::vector<float> tooMany = Run(0, 1278);
        QVERIFY(!ring.Append(tooMany.data(), 1278));   // would run past the end
        QCOMPARE(ring.WriteIndex(), 3);
    }

    void spectrogramRingSize()
    {
        auto ring = std::make_unique<FloatCircularBufferForSpectrogram>();
        QCOMPARE(FloatCircularBufferForSpectrogram::Capacity, 20480);
        const std::vector<float> v = Run(1, 20480);
        QVERIFY(ring->Append(v.data(), 20480));
        std::vector<float> out(20480);
        QVERIFY(ring->Snapshot(out.data()));
        QCOMPARE(out, v);
    }
};

QTEST_MAIN(TstSampleRings)
#include "tst_sample_rings.moc"
