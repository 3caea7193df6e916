#include "app/config/codifica.h"

#include "app/db/dm_bd.h"
#include "platform/db/connection.h"

#include <QByteArray>
#include <QSet>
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

// Drops every control character and blank at both ends: the stored text may carry NUL padding
// from its cipher blocks.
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

QString ChaveCifraLocal()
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

namespace {

QString cifrar(const QString& chave, const QString& Src)
{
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

// The value under the first of the keys that opens it.
std::optional<QString> decifrar(const QStringList& chaves, const QString& Src)
{
    const QString s = aparar(Src);
    if (!s.startsWith(prefixo)) {
        std::optional<QString> primeira;
        for (const QString& k : chaves) {
            const QString t = CodificaLegado(QStringLiteral("D"), s, k);
            if (pareceDigitado(t))
                return t;
            if (!primeira)
                primeira = t;
        }
        return primeira;
    }
    for (const QString& k : chaves)
        if (auto t = decifrarV2(s, k))
            return t;
    return std::nullopt;
}

QStringList semRepetir(const QStringList& chaves)
{
    QStringList r;
    for (const QString& k : chaves)
        if (!k.isEmpty() && !r.contains(k))
            r << k;
    return r;
}

// --- the company key -----------------------------------------------------------------------

// Desktop keys whose values were moved under a company key, as "database|company key|desktop key".
QSet<QString>& movidas()
{
    static QSet<QString> m;
    return m;
}

QString identidade(const zel::db::Connection& c)
{
    const zel::db::ConnectionParams& p = c.params();
    return p.host + QLatin1Char('|') + QString::number(p.port) + QLatin1Char('|') + p.database;
}

bool conectadoAEmpresa(const zel::db::Connection& c)
{
    return c.isOpen() && !c.lost() && !c.params().database.isEmpty();
}

QString chaveAleatoria()
{
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64());
}

// The company key stored in the database; made there when missing, but only outside another
// unit's transaction (whose rollback would take a key already in use away). A database made before
// the table existed gets it then.
std::optional<QString> lerChaveDaEmpresa(zel::db::Connection& c)
{
    using zel::db::Query;
    const QString ler = QStringLiteral("SELECT CCF_CHAVE FROM CHAVE_CIFRA WHERE CCF_ID = 1");
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            const QVariant v = Query::scalar(ler, {}, c);
            if (v.isValid() && !v.toString().isEmpty())
                return v.toString();
            if (c.inTransaction())
                return std::nullopt;
            const QString nova = chaveAleatoria();
            if (nova.isEmpty())
                return std::nullopt;
            // Two desktops making it at once: the first stored wins and both read it.
            zel::db::runUnit(c, [&] {
                Query::execute(QStringLiteral("INSERT IGNORE INTO CHAVE_CIFRA (CCF_ID, CCF_CHAVE) VALUES (1, :CHAVE)"),
                               {{QStringLiteral("CHAVE"), nova}}, c);
            }, zel::db::UnitKind::SingleStatement);
            const QVariant feita = Query::scalar(ler, {}, c);
            if (feita.isValid() && !feita.toString().isEmpty())
                return feita.toString();
            return std::nullopt;
        } catch (const zel::db::DbError& e) {
            if (e.code() != 1146 /* no such table */ || c.inTransaction() || tentativa > 0)
                return std::nullopt;
            try {
                Query::execute(QStringLiteral("CREATE TABLE IF NOT EXISTS CHAVE_CIFRA (CCF_ID INT NOT NULL, "
                                              "CCF_CHAVE VARCHAR(100) NOT NULL, PRIMARY KEY (CCF_ID)) "
                                              "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
                               {}, c);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The company key of the database connected. Read at each use (one small query, and the uses are
// few): a database restored or made again under the same name brings its own.
std::optional<QString> chaveEmpresaAtual()
{
    zel::db::Connection& c = zel::db::Connection::shared();
    if (!conectadoAEmpresa(c))
        return std::nullopt;
    return lerChaveDaEmpresa(c);
}

// The enciphered values kept in the company database: table, key column, value column.
struct Segredo {
    const char* tabela;
    const char* chave;
    const char* coluna;
};
const Segredo kSegredos[] = {
    {"PARAMETRO_VENDA", "PVN_ID", "PVN_EMAIL_PASSWORD"},
    {"PARAMETRO_NOTA_FISCAL", "PNF_ID", "PNF_EMAIL_PASSWORD"},
    {"parametros", "id", "nf_senha"},
    {"xmlcfg", "idDFe", "Senha"},
};

} // namespace

QString ChaveCifra()
{
    if (auto k = chaveEmpresaAtual())
        return *k;
    return ChaveCifraLocal();
}

void PrepararChaveCifraEmpresa()
{
    using zel::db::Query;
    zel::db::Connection& c = zel::db::Connection::shared();
    if (!conectadoAEmpresa(c) || c.inTransaction())
        return;
    const auto chave = chaveEmpresaAtual();
    if (!chave)
        return;
    const QString local = ChaveCifraLocal();
    const QString feito = identidade(c) + QLatin1Char('|') + *chave + QLatin1Char('|') + local;
    if (movidas().contains(feito))
        return;
    const QStringList antigas = semRepetir({local, TConfiguracao::kChaveCifraAntiga});
    try {
        zel::db::runUnit(c, [&] {
            for (const Segredo& s : kSegredos) {
                const QString tabela = QLatin1String(s.tabela), id = QLatin1String(s.chave),
                              coluna = QLatin1String(s.coluna);
                QList<QPair<QVariant, QString>> valores;
                try {
                    Query q(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL AND %2 <> ''")
                                .arg(id, coluna, tabela),
                            c);
                    q.exec();
                    while (q.next())
                        valores.append({q.value(0), q.value(1).toString()});
                } catch (const zel::db::DbError& erro) {
                    if (erro.code() == 1146)   // a table this database does not have yet
                        continue;
                    throw;
                }
                for (const auto& [linha, guardado] : valores) {
                    const QString v = aparar(guardado);
                    if (v.startsWith(prefixo) && decifrarV2(v, *chave))
                        continue;   // already under the company key
                    const auto claro = decifrar(antigas, v);
                    if (!claro || (!v.startsWith(prefixo) && !pareceDigitado(*claro)))
                        continue;   // another desktop's: moved when that desktop starts
                    Query::execute(QStringLiteral("UPDATE %1 SET %2 = :NOVO WHERE %3 = :ID AND %2 = :VELHO")
                                       .arg(tabela, coluna, id),
                                   {{QStringLiteral("NOVO"), cifrar(*chave, *claro)},
                                    {QStringLiteral("ID"), linha},
                                    {QStringLiteral("VELHO"), guardado}},
                                   c);
                }
            }
        });
        movidas().insert(feito);
    } catch (const std::exception&) {
        // Tried again at the next start; the values stay readable by this desktop meanwhile.
    }
}

QString Codifica(const QString& Action, const QString& Src)
{
    const QString chave = ChaveCifra();
    if (Action == QLatin1String("C"))
        return cifrar(chave, Src);
    // The desktop's own key only when it has one: a key made now to read with deciphers nothing,
    // and keeping it rewrites the settings.
    const TConfiguracao& config = DM_Bd().Configuracao();
    QStringList candidatas{chave};
    if (config.chaveCifraPropria)
        candidatas << config.chaveCifra;
    candidatas << TConfiguracao::kChaveCifraAntiga;
    return decifrar(semRepetir(candidatas), Src).value_or(QString());
}

QString CodificaLocal(const QString& Action, const QString& Src)
{
    const QString chave = ChaveCifraLocal();
    if (Action == QLatin1String("C"))
        return cifrar(chave, Src);
    return decifrar(semRepetir({chave, TConfiguracao::kChaveCifraAntiga}), Src).value_or(QString());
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
