#include "nfe_console/xml_autorizados.h"

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_services/evento_nfe.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/sys/system.h"
#include "platform/text/texto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

using zel::db::Connection;
using zel::db::Query;

namespace XMLAutorizados {

namespace {

const QString kEnvio = QStringLiteral("NFe");
const QString kNFeProc = QStringLiteral("nfeProc");
// What NXM_RECIBO of a note as sent holds besides a receipt: a send under way, a send that ended
// without a receipt.
const QString kEmEnvio = QStringLiteral("EM ENVIO");
const QString kSemResposta = QStringLiteral("SEM RESPOSTA");
// A batch message is at most 500 KB: the note kept as sent is never more than that, and what is
// kept past this is not read (a file grown with blanks or garbage would fill the memory).
constexpr qint64 kTamanhoMaximoEnvio = 1024 * 1024;

QString chaveValida(const QString& Chave)
{
    const QString c = vorq::FiltrarChave(Chave);
    if (c.size() != 44)
        throw std::runtime_error(QStringLiteral("Chave de acesso inválida: \"%1\".").arg(Chave).toStdString());
    return c;
}

// The issuer's CNPJ and the year and month of issue, both from the key.
QString pastaDaChave(const QString& chave)
{
    return QDir(Pasta()).filePath(chave.mid(6, 14) + QLatin1Char('/') + QStringLiteral("20") + chave.mid(2, 4));
}

// One document, replacing the one of the same key, kind and sequence; an empty receipt or protocol
// is stored as none.
void gravarLinha(int Identificador, const QString& Chave, const QString& Tipo, int Sequencia, const QString& Recibo,
                 const QString& Protocolo, const QByteArray& XML, Connection& c)
{
    Query::execute(QStringLiteral("INSERT INTO NOTA_FISCAL_XML (NXM_CHAVE, NXM_TIPO, NXM_SEQUENCIA, NXM_NFE_ID, NXM_RECIBO, "
                                  "NXM_PROTOCOLO, NXM_XML, NXM_GRAVADO_EM) VALUES (:C, :T, :S, :N, NULLIF(:R, ''), "
                                  "NULLIF(:P, ''), :X, NOW()) ON DUPLICATE KEY UPDATE NXM_NFE_ID = VALUES(NXM_NFE_ID), "
                                  "NXM_RECIBO = VALUES(NXM_RECIBO), NXM_PROTOCOLO = VALUES(NXM_PROTOCOLO), "
                                  "NXM_XML = VALUES(NXM_XML), NXM_GRAVADO_EM = VALUES(NXM_GRAVADO_EM)"),
                   {{QStringLiteral("C"), Chave},
                    {QStringLiteral("T"), Tipo},
                    {QStringLiteral("S"), Sequencia},
                    {QStringLiteral("N"), Identificador},
                    {QStringLiteral("R"), Recibo},
                    {QStringLiteral("P"), Protocolo},
                    {QStringLiteral("X"), XML}},
                   c);
}

void encerrarNoBanco(int Identificador)
{
    Query::execute(QStringLiteral("UPDATE NOTA_FISCAL_XML SET NXM_RECIBO = NULL WHERE NXM_NFE_ID = :N AND NXM_TIPO = :T "
                                  "AND NXM_RECIBO IS NOT NULL"),
                   {{QStringLiteral("N"), Identificador}, {QStringLiteral("T"), kEnvio}});
}

// Where a receipt the database refused is kept instead: a file of the user's data folder named
// after the company's database and the note, outside whatever made the database refuse it.
QString arquivoReserva(int Identificador)
{
    QString banco = Connection::shared().params().database;
    banco.removeIf([](QChar ch) { return !(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != u'_'; });
    return QDir(Pasta()).filePath(QStringLiteral("envios_pendentes/%1-%2.envio").arg(banco).arg(Identificador));
}

// The file holds the receipt on its first line, the key on the second, then the note as sent.
QByteArray conteudoReserva(const QString& Recibo, const QString& Chave, const QByteArray& XMLAssinado)
{
    return Recibo.toLatin1() + '\n' + Chave.toLatin1() + '\n' + XMLAssinado;
}

bool soDigitos(const QByteArray& b)
{
    return !b.isEmpty() && std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QString megabytes(qint64 bytes)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(bytes) / (1024 * 1024), 'f', 1);
}

// The file's two lines and the note after them, read within the size a note as sent can have.
// Whatever is found in it is a send awaited: what does not read is named in Defeito.
TEnvio lerReserva(int Identificador)
{
    const QString arquivo = arquivoReserva(Identificador);
    const QFileInfo info(arquivo);
    if (!zel::sys::nameTaken(arquivo))
        return {};
    TEnvio e;
    e.Situacao = TEnvio::SemResposta;
    e.Arquivo = arquivo;
    e.Identificador = Identificador;
    e.Desde = info.lastModified();
    QFile f(arquivo);
    if (info.isSymLink() || !info.isFile()) {
        e.Defeito = QStringLiteral("não é um arquivo comum");
        return e;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        e.Defeito = QStringLiteral("não pôde ser lido (%1)").arg(f.errorString());
        return e;
    }
    const QByteArray recibo = f.readLine(64).trimmed();
    const QByteArray chave = f.readLine(64).trimmed();
    if (soDigitos(recibo) && recibo.size() <= 20) {
        e.Recibo = QString::fromLatin1(recibo);
        e.Situacao = TEnvio::ComRecibo;
    } else {
        e.Defeito = QStringLiteral("a primeira linha não é um número de recibo");
    }
    if (soDigitos(chave) && chave.size() == 44)
        e.Chave = QString::fromLatin1(chave);
    else if (e.Defeito.isEmpty())
        e.Defeito = QStringLiteral("a segunda linha não é uma chave de acesso");
    if (info.size() > kTamanhoMaximoEnvio) {
        if (e.Defeito.isEmpty())
            e.Defeito = QStringLiteral("o arquivo tem %1 MB, mais do que uma nota enviada pode ter")
                            .arg(megabytes(info.size()));
        return e;
    }
    e.XMLAssinado = f.readAll();
    if (e.Defeito.isEmpty() && !e.XMLAssinado.contains("Id=\"NFe" + chave + '"'))
        e.Defeito = QStringLiteral("o XML guardado depois do recibo não é o da nota de chave %1").arg(e.Chave);
    return e;
}

// The kept send of the database the condition picks (a receipt before a mark, the latest first).
TEnvio lerDoBanco(const QString& Condicao, const QVariantMap& Parametros, Connection& c = Connection::shared())
{
    Query q(QStringLiteral("SELECT NXM_RECIBO, IF(LENGTH(NXM_XML) <= :M, NXM_XML, NULL), LENGTH(NXM_XML), NXM_CHAVE, "
                           "NXM_NFE_ID, NXM_GRAVADO_EM, TIMESTAMPDIFF(SECOND, NXM_GRAVADO_EM, NOW()) "
                           "FROM NOTA_FISCAL_XML WHERE NXM_TIPO = :T AND NXM_RECIBO IS NOT NULL AND NXM_RECIBO <> '' "
                           "AND ") +
                Condicao +
                QStringLiteral(" ORDER BY NXM_RECIBO NOT IN (:E, :S) DESC, NXM_GRAVADO_EM DESC LIMIT 1"),
            c);
    q.bindAll(Parametros);
    q.bind(QStringLiteral("M"), kTamanhoMaximoEnvio);
    q.bind(QStringLiteral("T"), kEnvio);
    q.bind(QStringLiteral("E"), kEmEnvio);
    q.bind(QStringLiteral("S"), kSemResposta);
    q.exec();
    if (!q.next())
        return {};
    TEnvio e;
    const QString recibo = q.value(0).toString();
    e.XMLAssinado = q.value(1).toByteArray();
    e.Chave = q.value(3).toString();
    e.Identificador = q.value(4).toInt();
    e.Desde = q.value(5).toDateTime();
    e.Segundos = q.value(6).toLongLong();
    if (recibo == kEmEnvio) {
        e.Situacao = TEnvio::EmEnvio;
    } else if (recibo == kSemResposta) {
        e.Situacao = TEnvio::SemResposta;
    } else if (soDigitos(recibo.toLatin1()) && recibo.size() <= 20) {
        e.Situacao = TEnvio::ComRecibo;
        e.Recibo = recibo;
    } else {
        e.Situacao = TEnvio::SemResposta;
        e.Defeito = QStringLiteral("o recibo guardado no banco de dados (\"%1\") não é um número").arg(recibo.left(20));
    }
    if (q.value(1).isNull() && e.Defeito.isEmpty())
        e.Defeito = QStringLiteral("o XML guardado no banco de dados tem %1 MB, mais do que uma nota enviada pode ter")
                        .arg(megabytes(q.value(2).toLongLong()));
    return e;
}

TEnvio pendenteNoBanco(int Identificador, Connection& c = Connection::shared())
{
    return lerDoBanco(QStringLiteral("NXM_NFE_ID = :N"), {{QStringLiteral("N"), Identificador}}, c);
}

void removerReserva(int Identificador) { QFile::remove(arquivoReserva(Identificador)); }

// A document the authority returned; the note's own ends the wait for its batch in the same unit
// (and, once stored, the receipt kept outside the database goes too).
void guardar(int Identificador, const QString& Chave, const QString& Tipo, int Sequencia, const QString& Protocolo,
             const QByteArray& XML)
{
    Connection& c = Connection::shared();
    zel::db::runUnit(c, [&] {
        gravarLinha(Identificador, Chave, Tipo, Sequencia, QString(), Protocolo, XML, c);
        if (Tipo == kNFeProc)
            encerrarNoBanco(Identificador);
    });
    if (Tipo == kNFeProc)
        removerReserva(Identificador);
}

// The file, readable by its owner alone (it names the company's customers), in folders that are
// the owner's alone; written whole or not at all.
void gravarArquivo(const QString& Arquivo, const QByteArray& XML)
{
    const QString pasta = QFileInfo(Arquivo).absolutePath();
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta).toStdString());
    for (const QString& p : {Pasta(), QFileInfo(pasta).absolutePath(), pasta})
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile f(Arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(f.errorString().toStdString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(XML);
    if (!f.commit())
        throw std::runtime_error(f.errorString().toStdString());
}

// The file after the database: a failure is told, and the database copy stands.
QString gravarOuAvisar(const QString& Arquivo, const QByteArray& XML)
{
    try {
        gravarArquivo(Arquivo, XML);
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("O XML autorizado foi guardado no banco de dados, mas não foi possível gravar o arquivo "
                           "%1. Motivo: %2")
                .arg(Arquivo, QString::fromUtf8(e.what())));
    }
    return Arquivo;
}

} // namespace

QString Pasta() { return zel::sys::userDataFile(QStringLiteral("xml_autorizados")); }

QString CaminhoNFeProc(const QString& Chave)
{
    const QString c = chaveValida(Chave);
    return QDir(pastaDaChave(c)).filePath(c + QStringLiteral("-procNFe.xml"));
}

QString CaminhoEvento(const QString& Chave, int TipoEvento, int Sequencia)
{
    const QString c = chaveValida(Chave);
    // Named as the event's Id: type, key and sequence.
    return QDir(pastaDaChave(c))
        .filePath(QStringLiteral("%1%2%3-procEventoNFe.xml").arg(TipoEvento).arg(c).arg(Sequencia, 2, 10, QLatin1Char('0')));
}

void GuardarEnvio(int Identificador, const QString& Chave, const QByteArray& XMLAssinado, const QString& Recibo)
{
    const QString c = chaveValida(Chave);
    Connection& con = Connection::shared();
    QString motivo;
    try {
        zel::db::runUnit(con, [&] {
            // One batch at a time per note: an earlier one of another key is answered or lost.
            encerrarNoBanco(Identificador);
            gravarLinha(Identificador, c, kEnvio, 0, Recibo, QString(), XMLAssinado, con);
        });
        removerReserva(Identificador);
        return;
    } catch (const std::exception& e) {
        motivo = QString::fromUtf8(e.what());
    }
    // The authority has the batch: its receipt must outlive the refusal, or the next "Transmitir"
    // would send the note again.
    const QString reserva = arquivoReserva(Identificador);
    try {
        gravarArquivo(reserva, conteudoReserva(Recibo, c, XMLAssinado));
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("A SEFAZ recebeu o lote da Nota Fiscal (recibo %1), mas não foi possível guardar o recibo "
                           "no banco de dados (%2) nem no arquivo %3 (%4). Anote o número do recibo e consulte-o em "
                           "\"Consultar Recibo Lote\" antes de transmitir a nota outra vez.")
                .arg(Recibo, motivo, reserva, QString::fromUtf8(e.what())));
        return;
    }
    zel::ui::Dialogs::instance().warning(
        QStringLiteral("A SEFAZ recebeu o lote da Nota Fiscal (recibo %1), mas não foi possível guardar o recibo no "
                       "banco de dados (%2). O recibo foi guardado no arquivo %3: o próximo \"Transmitir\" desta nota "
                       "consultará esse recibo em vez de enviar a nota outra vez.")
            .arg(Recibo, motivo, reserva));
}

TEnvio EnvioPendente(int Identificador)
{
    const TEnvio banco = pendenteNoBanco(Identificador);
    if (banco.Situacao == TEnvio::ComRecibo)
        return banco;
    const TEnvio arquivo = lerReserva(Identificador);
    return arquivo.Existe() ? arquivo : banco;
}

TEnvio EnvioDoRecibo(const QString& Recibo, int Identificador)
{
    const QString r = Recibo.trimmed();
    if (r.isEmpty() || !soDigitos(r.toLatin1()))
        return {};
    const TEnvio banco = lerDoBanco(QStringLiteral("NXM_RECIBO = :R"), {{QStringLiteral("R"), r}});
    if (banco.Existe())
        return banco;
    const TEnvio arquivo = Identificador > 0 ? lerReserva(Identificador) : TEnvio{};
    return arquivo.Recibo == r ? arquivo : TEnvio{};
}

TMarcaEnvio MarcarEnvio(int Identificador, const QString& Chave, const QByteArray& XMLAssinado, TEnvio& Encontrado)
{
    const QString c = chaveValida(Chave);
    Encontrado = {};
    // A receipt the database refused is this desktop's file: that send is awaited too.
    const TEnvio arquivo = lerReserva(Identificador);
    if (arquivo.Existe()) {
        Encontrado = arquivo;
        return TMarcaEnvio::Pendente;
    }
    Connection& con = Connection::shared();
    return zel::db::unit(con, [&] {
        Encontrado = {};
        // The note's row held to the end of the unit: two desktops mark one after the other, and
        // the second finds the first's mark.
        const QVariant status = Query::scalar(QStringLiteral("SELECT NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID = :N "
                                                             "FOR UPDATE"),
                                              {{QStringLiteral("N"), Identificador}}, con);
        if (status.toString() != QLatin1String("A"))
            return TMarcaEnvio::NaoAberta;
        Encontrado = pendenteNoBanco(Identificador, con);
        if (Encontrado.Existe())
            return TMarcaEnvio::Pendente;
        gravarLinha(Identificador, c, kEnvio, 0, kEmEnvio, QString(), XMLAssinado, con);
        return TMarcaEnvio::Marcada;
    });
}

void EnvioSemResposta(int Identificador)
{
    try {
        Connection& c = Connection::shared();
        zel::db::runUnit(c, [&] {
            Query::execute(QStringLiteral("UPDATE NOTA_FISCAL_XML SET NXM_RECIBO = :S WHERE NXM_NFE_ID = :N AND "
                                          "NXM_TIPO = :T AND NXM_RECIBO = :E"),
                           {{QStringLiteral("S"), kSemResposta},
                            {QStringLiteral("N"), Identificador},
                            {QStringLiteral("T"), kEnvio},
                            {QStringLiteral("E"), kEmEnvio}},
                           c);
        });
    } catch (const std::exception&) {
    }
}

QString AfastarEnvio(const TEnvio& Envio)
{
    if (Envio.Identificador > 0)
        zel::db::runUnit(Connection::shared(), [&] { encerrarNoBanco(Envio.Identificador); });
    if (Envio.Arquivo.isEmpty() || !zel::sys::nameTaken(Envio.Arquivo))
        return {};
    // Beside itself under a name no later read takes for a receipt; numbered when that is taken.
    const QString base = Envio.Arquivo + QStringLiteral(".danificado");
    QString novo = base;
    for (int n = 2; zel::sys::nameTaken(novo); ++n)
        novo = base + QString::number(n);
    if (!QFile::rename(Envio.Arquivo, novo))
        throw std::runtime_error(QStringLiteral("Não foi possível renomear o arquivo %1 para %2.")
                                     .arg(QDir::toNativeSeparators(Envio.Arquivo), QDir::toNativeSeparators(novo))
                                     .toStdString());
    return novo;
}

void EncerrarEnvio(int Identificador)
{
    zel::db::runUnit(Connection::shared(), [&] { encerrarNoBanco(Identificador); });
    removerReserva(Identificador);
}

QString GuardarNFeProc(int Identificador, const QString& Chave, const QString& Protocolo, const QByteArray& XML)
{
    const QString c = chaveValida(Chave);
    guardar(Identificador, c, kNFeProc, 0, Protocolo, XML);
    return gravarOuAvisar(CaminhoNFeProc(c), XML);
}

QString GuardarEvento(int Identificador, const QString& Chave, int TipoEvento, int Sequencia, const QString& Protocolo,
                      const QByteArray& XML)
{
    const QString c = chaveValida(Chave);
    guardar(Identificador, c, QString::number(TipoEvento), Sequencia, Protocolo, XML);
    return gravarOuAvisar(CaminhoEvento(c, TipoEvento, Sequencia), XML);
}

namespace {

bool lerNFeProc(int Identificador, QString& Chave, QByteArray& XML)
{
    Query q(QStringLiteral("SELECT NXM_CHAVE, NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = :N AND NXM_TIPO = :T "
                           "ORDER BY NXM_GRAVADO_EM DESC LIMIT 1"));
    q.bind(QStringLiteral("N"), Identificador);
    q.bind(QStringLiteral("T"), kNFeProc);
    q.exec();
    if (!q.next())
        return false;
    Chave = q.value(0).toString();
    XML = q.value(1).toByteArray();
    return true;
}

// The kept file, written again from the database when it is missing: another desk may have
// received the document, or the file was removed.
QString arquivoPresente(const QString& Arquivo, const QByteArray& XML)
{
    if (!QFileInfo::exists(Arquivo))
        gravarArquivo(Arquivo, XML);
    return Arquivo;
}

} // namespace

QByteArray NFeProc(int Identificador)
{
    QString chave;
    QByteArray xml;
    return lerNFeProc(Identificador, chave, xml) ? xml : QByteArray();
}

QString ArquivoNFeProc(int Identificador)
{
    QString chave;
    QByteArray xml;
    if (!lerNFeProc(Identificador, chave, xml))
        return {};
    return arquivoPresente(CaminhoNFeProc(chave), xml);
}

QString RegistroEPEC(const QString& Chave)
{
    const QString chave = vorq::FiltrarChave(Chave);
    if (chave.size() != 44)
        return {};
    // The event kept under this very key, with the moment its note stored from the answer.
    Query q(QStringLiteral("SELECT X.NXM_PROTOCOLO, N.NFE_EPEC_EMISSAO FROM NOTA_FISCAL_XML X "
                           "JOIN NOTA_FISCAL N ON N.NFE_ID = X.NXM_NFE_ID AND N.NFE_EPEC_PROTOCOLO = X.NXM_PROTOCOLO "
                           "WHERE X.NXM_CHAVE = :C AND X.NXM_TIPO = :T AND X.NXM_SEQUENCIA = 1"));
    q.bind(QStringLiteral("C"), chave);
    q.bind(QStringLiteral("T"), vorq::TpEventoParaStr(vorq::teEPECNFe));
    q.exec();
    if (!q.next() || q.value(0).toString().trimmed().isEmpty())
        return {};
    return q.value(0).toString().trimmed() + QLatin1Char(' ') + zel::texto::TextoDataHora(q.value(1).toDateTime());
}

QStringList ArquivosEventos(int Identificador)
{
    Query q(QStringLiteral("SELECT NXM_CHAVE, NXM_TIPO, NXM_SEQUENCIA, NXM_XML FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = :N "
                           "AND NXM_TIPO NOT IN (:E, :P) ORDER BY NXM_GRAVADO_EM DESC, NXM_TIPO, NXM_SEQUENCIA"));
    q.bind(QStringLiteral("N"), Identificador);
    q.bind(QStringLiteral("E"), kEnvio);
    q.bind(QStringLiteral("P"), kNFeProc);
    q.exec();
    QStringList r;
    while (q.next())
        r << arquivoPresente(CaminhoEvento(q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt()),
                             q.value(3).toByteArray());
    return r;
}

QString DescricaoEvento(const QString& Arquivo)
{
    const QString nome = QFileInfo(Arquivo).fileName();
    static const QRegularExpression forma(QStringLiteral("^([0-9]{6})[0-9]{6}[A-Z0-9]{12}[0-9]{26}([0-9]{2})-procEventoNFe\\.xml$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(nome);
    bool conhecido = false;
    const vorq::TdcTpEvento tipo = m.hasMatch() ? vorq::StrParaTpEvento(conhecido, m.captured(1)) : vorq::teCCe;
    if (!conhecido)
        return nome;
    return QStringLiteral("%1, sequência %2 (%3)")
        .arg(vorq::TInfEvento::DescricaoTipoEvento(tipo))
        .arg(m.captured(2).toInt())
        .arg(nome);
}

} // namespace XMLAutorizados
