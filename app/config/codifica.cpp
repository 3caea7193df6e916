#include "app/config/codifica.h"

#include "app/db/dm_bd.h"

#include <QByteArray>
#include <QStringDecoder>
#include <optional>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace TUtil {

namespace {
const QString prefixo = QStringLiteral("v2:");

QByteArray utf16le(const QString& s)
{
    QByteArray b;
    b.reserve(s.size() * 2);
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xff));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

QString deUtf16le(const QByteArray& b)
{
    QString s;
    for (int i = 0; i + 1 < b.size(); i += 2)
        s.append(QChar(ushort(uchar(b[i]) | (uchar(b[i + 1]) << 8))));
    return s;
}

// Delphi's Trim: every character up to the space goes at both ends (NUL padding included).
QString aparar(const QString& s)
{
    int i = 0, j = int(s.size());
    while (i < j && s[i].unicode() <= ' ')
        ++i;
    while (j > i && s[j - 1].unicode() <= ' ')
        --j;
    return s.mid(i, j - i);
}

// CBC over whole blocks without padding, in place.
bool cbc(QByteArray& dados, int bytes, const QByteArray& chave, const unsigned char* iv, bool cifrar)
{
    const EVP_CIPHER* alg = chave.size() == 16 ? EVP_aes_128_cbc()
                            : chave.size() == 24 ? EVP_aes_192_cbc()
                                                 : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    bool ok = EVP_CipherInit_ex(ctx, alg, nullptr, reinterpret_cast<const unsigned char*>(chave.constData()), iv,
                                cifrar ? 1 : 0) == 1;
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int n = 0;
    QByteArray saida(bytes + 32, '\0');
    ok = ok && EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(saida.data()), &n,
                                reinterpret_cast<const unsigned char*>(dados.constData()), bytes) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (ok)
        dados.replace(0, n, saida.left(n));
    return ok;
}

QByteArray chaveLegado(const QString& chave)
{
    const QByteArray k = utf16le(PadWithZeros(chave, 32));
    const int bits = chave.size() <= 16 ? 128 : chave.size() <= 24 ? 192 : 256;
    return k.left(bits / 8);
}
} // namespace

QString PadWithZeros(const QString& Str, int Size)
{
    if (!Str.isEmpty() && Str.size() % Size == 0)
        return Str;
    QString s = Str;
    const int alvo = (int(Str.size()) / Size + 1) * Size;
    s.append(QString(alvo - int(Str.size()), QChar(0)));
    return s;
}

QString ChaveCifra()
{
    TConfiguracao& config = DM_Bd().Configuracao();
    if (!config.chaveCifraPropria) {
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) == 1) {
            const QString nova = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64());
            try {
                config.Gravar(QStringLiteral("PARAMETRO"), QStringLiteral("chave_cifra"), nova);
            } catch (const std::exception&) {
                // Kept for this session only: the next start tries to keep a key again.
                config.chaveCifra = nova;
                config.chaveCifraPropria = true;
            }
        }
    }
    return config.chaveCifra;
}

QString CodificaLegado(const QString& Action, const QString& Src, const QString& chave)
{
    const QByteArray k = chaveLegado(chave);
    unsigned char iv[16] = {};
    if (Action == QLatin1String("C")) {
        const QString d = PadWithZeros(aparar(Src), 16);
        QByteArray buf = utf16le(d);
        cbc(buf, int(d.size()), k, iv, true);
        return QString::fromLatin1(buf.toBase64()).trimmed();
    }
    QByteArray buf = QByteArray::fromBase64(aparar(Src).toLatin1());
    buf.truncate(buf.size() - buf.size() % 2);
    const int l = int(buf.size()) / 2;
    if (l % 16 == 0 && l > 0)
        cbc(buf, l, k, iv, false);
    return aparar(deUtf16le(buf));
}

namespace {

QByteArray chaveV2(const QString& chave)
{
    const QByteArray k = chave.toUtf8();
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(k.constData()), size_t(k.size()), hash);
    return QByteArray(reinterpret_cast<const char*>(hash), sizeof hash);
}

// Text deciphered from the current form; nothing when the key does not open it (the padding or
// the UTF-8 does not hold).
std::optional<QString> decifrarV2(const QString& s, const QString& chave)
{
    QByteArray b = QByteArray::fromBase64(s.mid(prefixo.size()).toLatin1());
    if (b.size() < 32 || b.size() % 16 != 0)
        return std::nullopt;
    unsigned char iv[16];
    memcpy(iv, b.constData(), 16);
    QByteArray dados = b.mid(16);
    if (!cbc(dados, int(dados.size()), chaveV2(chave), iv, false))
        return std::nullopt;
    const int pad = uchar(dados.back());
    if (pad < 1 || pad > 16 || pad > dados.size())
        return std::nullopt;
    for (int i = 1; i <= pad; ++i)
        if (uchar(dados[dados.size() - i]) != pad)
            return std::nullopt;
    dados.chop(pad);
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = dec.decode(dados);
    if (dec.hasError())
        return std::nullopt;
    return texto;
}

// The older form carries no check: its text was typed, so a key that yields characters outside
// printable Latin-1 is taken as the wrong one.
bool pareceDigitado(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0xff)
            return false;
    return true;
}

} // namespace

QString Codifica(const QString& Action, const QString& Src)
{
    const QString chave = ChaveCifra();

    if (Action == QLatin1String("C")) {
        unsigned char iv[16];
        if (RAND_bytes(iv, sizeof iv) != 1)
            return {};
        QByteArray dados = aparar(Src).toUtf8();
        const int pad = 16 - int(dados.size()) % 16;   // PKCS#7
        dados.append(QByteArray(pad, char(pad)));
        if (!cbc(dados, int(dados.size()), chaveV2(chave), iv, true))
            return {};
        return prefixo + QString::fromLatin1((QByteArray(reinterpret_cast<const char*>(iv), 16) + dados).toBase64());
    }
    const QString s = aparar(Src);
    const QString& antiga = TConfiguracao::kChaveCifraAntiga;
    if (!s.startsWith(prefixo)) {
        const QString t = CodificaLegado(Action, s, chave);
        if (pareceDigitado(t) || chave == antiga)
            return t;
        const QString a = CodificaLegado(Action, s, antiga);
        return pareceDigitado(a) ? a : t;
    }
    if (auto t = decifrarV2(s, chave))
        return *t;
    if (chave != antiga)
        if (auto t = decifrarV2(s, antiga))
            return *t;
    return {};
}

QString RecifrarSeAntigo(const QString& Src)
{
    const QString s = aparar(Src);
    if (s.isEmpty() || (s.startsWith(prefixo) && decifrarV2(s, ChaveCifra())))
        return Src;
    const QString claro = Codifica(QStringLiteral("D"), s);
    return claro.isEmpty() ? Src : Codifica(QStringLiteral("C"), claro);   // an unreadable value stays
}

} // namespace TUtil
