#include "CWavFileSource.h"

#include <QFile>
#include <QMutexLocker>


CWavFileSource::CWavFileSource() = default;

CWavFileSource::~CWavFileSource()
{
    CloseFile();
    qDeleteAll(m_retired);
}

void CWavFileSource::SetFileName(const QString &path)
{
    QMutexLocker lock(&m_nameLock);
    Path = path;
    if (File)
        m_retired.append(File);
    File = nullptr;
    NewFile = 1;
}

int CWavFileSource::Open(bool *mono)
{
    if (NewFile != 1)
        return 0;
    NewFile = 0;
    CloseFile();
    QString path;
    {
        QMutexLocker lock(&m_nameLock);
        // The send thread calls Open, so nothing reads the files let go any more.
        qDeleteAll(m_retired);
        m_retired.clear();
        path = Path;
    }
    Done = 0;
    auto *file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return 1;
    }
    File = file;
    EndPosition = File->size();
    const int result = ParseWavHeader(mono);
    if (Resume == 1) {
        File->seek(StartOffset);
        EndPosition = qint64(EndOffset);
    } else {
        // The consumer reads from byte 0: positions count from the file's start.
        File->seek(0);
    }
    if (result != WavOk) {
        CloseFile();
        return 1;
    }
    return 0;
}

int CWavFileSource::ParseWavHeader(bool *mono)
{
    if (!File)
        return WavNotRiff;
    const int result = WalkWavChunks(File, &Walk, false);
    Format = Walk.Format;
    if (mono)
        *mono = Walk.Mono;
    if (result == WavOk) {
        DataSize = Walk.DataSize;
        FileRate = int(Walk.Format.nSamplesPerSec);
    }
    return result;
}

void CWavFileSource::WriteSamples(const qint16 *samples, int count)
{
    m_ring.Write(samples, count);
}

int CWavFileSource::ReadBlock(qint16 *out, int *count)
{
    if (!m_ring.Read(out, BlockSamples, BlockSamples))
        return 0;
    *count = BlockSamples;
    return 1;
}

void CWavFileSource::Clear()
{
    QMutexLocker lock(&Lock);
    m_ring.Clear();
}

int CWavFileSource::Resample(const qint16 *, qint16 *, int, float, float)
{
    return 0;
}

void CWavFileSource::CloseFile()
{
    delete File;
    File = nullptr;
}
