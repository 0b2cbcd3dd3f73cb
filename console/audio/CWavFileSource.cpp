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
    Name(path);
}

void CWavFileSource::SetFileName(const QString &path, int startOffset, int endOffset)
{
    QMutexLocker lock(&m_nameLock);
    StartOffset = startOffset;
    EndOffset = endOffset;
    Name(path);
}

void CWavFileSource::Name(const QString &path)
{
    Path = path;
    if (QFile *open = File.exchange(nullptr))
        m_retired.append(open);
    NewFile = 1;
}

int CWavFileSource::Open(bool *mono)
{
    if (NewFile != 1)
        return 0;
    CloseFile();
    // A file named while the last one was being opened is opened in its place:
    // the newest name is the one that plays.
    int result = 0;
    do
        result = OpenNamed(mono);
    while (NewFile == 1);
    return result;
}

int CWavFileSource::OpenNamed(bool *mono)
{
    QString path;
    int resume = 0;
    qint64 start = 0;
    qint64 end = 0;
    {
        QMutexLocker lock(&m_nameLock);
        NewFile = 0;
        // The send thread calls Open, so nothing reads the files let go any more.
        qDeleteAll(m_retired);
        m_retired.clear();
        path = Path;
        resume = Resume;
        start = StartOffset;
        end = EndOffset;
    }
    Done = 0;
    auto *file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        return 1;
    }
    {
        QMutexLocker lock(&m_nameLock);
        if (NewFile == 1) {
            delete file;
            return 0;
        }
        File = file;
    }
    // From here on a new name lets `file` go without closing it, and Open
    // closes it when it opens the new one.
    EndPosition = file->size();
    const int result = ParseWavHeader(mono);
    if (resume == 1) {
        file->seek(start);
        EndPosition = end;
    } else {
        // The consumer reads from byte 0: positions count from the file's start.
        file->seek(0);
    }
    if (result != WavOk) {
        CloseFile();
        return 1;
    }
    return 0;
}

int CWavFileSource::ParseWavHeader(bool *mono)
{
    QFile *file = File;
    if (!file)
        return WavNotRiff;
    const int result = WalkWavChunks(file, &Walk, false);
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
    delete File.exchange(nullptr);
}
