#include "nfe_console/xml_autorizados.h"

#include "nfe_services/evento_nfe.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/sys/system.h"
#include "platform/text/texto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString chaveValida(const QString& Chave)
{
    const QString c = zel::texto::SomenteDigitos(Chave);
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

TEnvio lerReserva(int Identificador)
{
    QFile f(arquivoReserva(Identificador));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray recibo = f.readLine().trimmed();
    const QByteArray chave = f.readLine().trimmed();
    const QByteArray xml = f.readAll();
    // Anything but what this program wrote there is no receipt to ask about.
    const auto soDigitos = [](const QByteArray& b) {
        return std::all_of(b.begin(), b.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (recibo.isEmpty() || recibo.size() > 20 || !soDigitos(recibo) || chave.size() != 44 || !soDigitos(chave)
        || !xml.contains("NFe" + chave))
        return {};
    return {QString::fromLatin1(recibo), xml, QString::fromLatin1(chave), f.fileName()};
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
    Query q(QStringLiteral("SELECT NXM_RECIBO, NXM_XML, NXM_CHAVE FROM NOTA_FISCAL_XML WHERE NXM_NFE_ID = :N "
                           "AND NXM_TIPO = :T AND NXM_RECIBO IS NOT NULL AND NXM_RECIBO <> '' "
                           "ORDER BY NXM_GRAVADO_EM DESC LIMIT 1"));
    q.bind(QStringLiteral("N"), Identificador);
    q.bind(QStringLiteral("T"), kEnvio);
    q.exec();
    if (q.next())
        return {q.value(0).toString(), q.value(1).toByteArray(), q.value(2).toString(), QString()};
    return lerReserva(Identificador);
}

QString AfastarEnvio(int Identificador)
{
    const TEnvio e = EnvioPendente(Identificador);
    if (e.Arquivo.isEmpty()) {
        encerrarNoBanco(Identificador);
        return {};
    }
    // Beside itself under a name no later read takes for a receipt; numbered when that is taken.
    const QString base = e.Arquivo + QStringLiteral(".danificado");
    QString novo = base;
    for (int n = 2; zel::sys::nameTaken(novo); ++n)
        novo = base + QString::number(n);
    if (!QFile::rename(e.Arquivo, novo))
        throw std::runtime_error(QStringLiteral("Não foi possível renomear o arquivo %1 para %2.")
                                     .arg(QDir::toNativeSeparators(e.Arquivo), QDir::toNativeSeparators(novo))
                                     .toStdString());
    return novo;
}

void EncerrarEnvio(int Identificador)
{
    encerrarNoBanco(Identificador);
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
    static const QRegularExpression forma(QStringLiteral("^([0-9]{6})[0-9]{44}([0-9]{2})-procEventoNFe\\.xml$"),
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
