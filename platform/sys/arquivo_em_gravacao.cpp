#include "platform/sys/arquivo_em_gravacao.h"

#include "platform/sys/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zel::sys {

namespace {

QString motivoDoSistema(int codigo) { return QString::fromLocal8Bit(std::strerror(codigo)); }

QByteArray nativo(const QString& caminho) { return QFile::encodeName(caminho); }

// A new entry of the folder, never one that is there (a link included), readable by its owner only.
int criarNovo(const QString& caminho)
{
    const int fd = ::open(nativo(caminho).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::fchmod(fd, 0600);   // whatever the umask left
    return fd;
}

bool escreverTudo(int fd, const QByteArray& dados)
{
    const char* p = dados.constData();
    qsizetype resta = dados.size();
    while (resta > 0) {
        const ssize_t n = ::write(fd, p, size_t(resta));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        resta -= n;
    }
    return true;
}

const QString kNomeTomado = QStringLiteral("já existe um arquivo com este nome.");

} // namespace

bool criarPastaPrivada(const QString& pasta)
{
    const QString limpa = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
    if (QFileInfo(limpa).isDir())
        return true;
    const QString acima = QFileInfo(limpa).path();
    if (acima != limpa && !criarPastaPrivada(acima))
        return false;
    if (::mkdir(nativo(limpa).constData(), 0700) == 0)
        return ::chmod(nativo(limpa).constData(), 0700) == 0;
    return errno == EEXIST && QFileInfo(limpa).isDir();
}

ArquivoEmGravacao::ArquivoEmGravacao(const QString& caminho, Publicacao modo) : caminho_(caminho), modo_(modo)
{
    if (modo_ == Publicacao::SomenteNovo && nameTaken(caminho_))
        throw ErroGravacao(kNomeTomado);
    const QFileInfo info(caminho_);
    if (info.isDir() && !info.isSymLink())
        throw ErroGravacao(QStringLiteral("o nome é de uma pasta."));
    // A hidden name of its own in the same folder, so that a program watching the folder for files
    // to send never takes one half written, and the last step is a rename on one file system.
    const QDir pasta = info.absoluteDir();
    int codigo = 0;
    for (int tentativa = 0; tentativa < 16 && fd_ < 0; ++tentativa) {
        temporario_ = pasta.filePath(QStringLiteral(".%1.%2.tmp")
                                         .arg(info.fileName())
                                         .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        fd_ = criarNovo(temporario_);
        codigo = errno;
        // Only a name taken by chance is tried again; any other refusal is the folder's.
        if (fd_ < 0 && codigo != EEXIST)
            break;
    }
    if (fd_ < 0)
        throw ErroGravacao(motivoDoSistema(codigo));
}

ArquivoEmGravacao::~ArquivoEmGravacao()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!publicado_)
        ::unlink(nativo(temporario_).constData());
}

void ArquivoEmGravacao::escrever(const QByteArray& dados)
{
    if (fd_ < 0 || publicado_)
        throw ErroGravacao(QStringLiteral("o arquivo já foi fechado."));
    if (!escreverTudo(fd_, dados))
        throw ErroGravacao(motivoDoSistema(errno));
}

void ArquivoEmGravacao::publicar()
{
    if (fd_ < 0 || publicado_)
        throw ErroGravacao(QStringLiteral("o arquivo já foi fechado."));
    if (::fsync(fd_) != 0)
        throw ErroGravacao(motivoDoSistema(errno));
    ::close(fd_);
    fd_ = -1;
    const QByteArray de = nativo(temporario_), para = nativo(caminho_);
    if (modo_ == Publicacao::Substituir) {
        // rename(2) replaces the entry under the name, a link itself, never what a link points to.
        if (::rename(de.constData(), para.constData()) != 0)
            throw ErroGravacao(motivoDoSistema(errno));
        publicado_ = true;
        return;
    }
    // A second name of the same file: link(2) never follows or replaces an entry that is there, a
    // dangling symbolic link included.
    if (::link(de.constData(), para.constData()) == 0) {
        ::unlink(de.constData());
        publicado_ = true;
        return;
    }
    const int codigo = errno;
    if (codigo == EEXIST)
        throw ErroGravacao(kNomeTomado);
    if (codigo != EPERM && codigo != EOPNOTSUPP && codigo != ENOSYS && codigo != EMLINK)
        throw ErroGravacao(motivoDoSistema(codigo));
    // A file system without hard links: the bytes are read back and written to a file created new
    // in place, removed again when it could not be written whole.
    QFile temporario(temporario_);
    if (!temporario.open(QIODevice::ReadOnly))
        throw ErroGravacao(temporario.errorString());
    const QByteArray dados = temporario.readAll();
    const int fd = criarNovo(caminho_);
    if (fd < 0)
        throw ErroGravacao(errno == EEXIST ? kNomeTomado : motivoDoSistema(errno));
    const bool inteiro = escreverTudo(fd, dados) && ::fsync(fd) == 0;
    const int erro = errno;
    ::close(fd);
    if (!inteiro) {
        ::unlink(para.constData());
        throw ErroGravacao(motivoDoSistema(erro));
    }
    ::unlink(de.constData());
    publicado_ = true;
}

bool ArquivoEmGravacao::publicarSeLivre()
{
    if (publicado_)
        return true;
    if (fd_ < 0 || ::fsync(fd_) != 0)
        return false;
    ::close(fd_);
    fd_ = -1;
    const QByteArray de = nativo(temporario_);
    if (::link(de.constData(), nativo(caminho_).constData()) != 0)
        return false;
    ::unlink(de.constData());
    publicado_ = true;
    return true;
}

void gravarArquivo(const QString& caminho, const QByteArray& dados, Publicacao modo)
{
    ArquivoEmGravacao a(caminho, modo);
    a.escrever(dados);
    a.publicar();
}

TravaDeNome::TravaDeNome(const QString& caminho) : caminho_(caminho)
{
    const QFileInfo info(caminho_);
    trava_ = info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".trava"));
    const QByteArray nome = nativo(trava_);
    const QString emUso = QStringLiteral("o arquivo está sendo gravado por outro processo.");
    // The lock file is removed by the one that holds it: one taken after it was removed is tried
    // again on the file now under the name, so that two writers never each hold one.
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        const int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw ErroGravacao(motivoDoSistema(errno));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            throw NomeEmUso(emUso);
        }
        struct stat aberto {}, noNome {};
        if (::fstat(fd, &aberto) == 0 && ::lstat(nome.constData(), &noNome) == 0 && aberto.st_dev == noNome.st_dev &&
            aberto.st_ino == noNome.st_ino) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
    throw NomeEmUso(emUso);
}

TravaDeNome::~TravaDeNome()
{
    // Removed while still held, so that no one takes the name between.
    ::unlink(nativo(trava_).constData());
    ::close(fd_);
}

} // namespace zel::sys
