// Note numbers from the NF parameters row: the normal and the SCAN counters and their switches.
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/escrita_nf.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QRegularExpression>
#include <optional>

namespace {

// An existence check that fails shows its warning and ends the action; a conflict that the unit of
// work around it runs again for (a deadlock, the cluster's certification) passes on untouched.
bool existe(const std::function<bool()>& consulta, const QString& motivo)
{
    try {
        return consulta();
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        if (zel::db::ehRepetidoPelaUnidade(zel::db::Connection::shared(), e))
            throw;
        zel::ui::Dialogs::instance().warning(motivo + QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

} // namespace

bool TDMManutencaoFiscal::PossuiCodigoAutomaticamente(const QString& Modelo)
{
    return existe(
        [&] {
            // Kept prepared: every note made from an order asks it.
            return zel::db::Query::scalarPrepared(
                       QStringLiteral("SELECT 1 FROM PARAMETRO_NOTA_FISCAL WHERE PNF_NUMERO_MOD = ? LIMIT 1"),
                                         {Modelo}, conexao())
                .isValid();
        },
        QStringLiteral("Não foi possível verificar a geração automatica do código da Nota Fiscal. Motivo: "));
}

bool TDMManutencaoFiscal::PossuiCodigoAutomaticamenteSCAN()
{
    return existe(
        [&] {
            return !escalar(QStringLiteral("SELECT 1 FROM PARAMETRO_NOTA_FISCAL "
                                           "WHERE PNF_CODIGO_AUTOMATICO_SCAN = 'S' LIMIT 1"))
                        .isNull();
        },
        QStringLiteral("Não foi possível verificar a geração automatica do código da Nota Fiscal em modo SCAN. "
                       "Motivo: "));
}

namespace {

QString semZerosAEsquerda(const QString& s)
{
    QString t = s.trimmed();
    qsizetype i = 0;
    while (i < t.size() && t[i] == QLatin1Char('0'))
        ++i;
    return t.mid(i);
}

} // namespace

QString TDMManutencaoFiscal::DigitosNumeroNotaFiscal(const QString& Texto)
{
    return zel::texto::SomenteDigitos(Texto.section(QLatin1Char('/'), 0, 0));
}

bool TDMManutencaoFiscal::NumeroNotaFiscalValido(const QString& Digitos)
{
    const QString numero = semZerosAEsquerda(Digitos);
    return !numero.isEmpty() && numero.size() <= 9;
}

const QString& TDMManutencaoFiscal::MensagemNumeroInvalido()
{
    static const QString m =
        QStringLiteral("O número da Nota Fiscal deve estar entre 1 e 999999999. Favor verificar.");
    return m;
}

std::optional<QString> TDMManutencaoFiscal::SerieNotaFiscal(const QString& Texto)
{
    // Digits and nothing else: "0x2" or "2.0" is no series (never 0, 2 or 20 on a guess).
    const QString texto = Texto.trimmed();
    QString serie;
    for (const QChar ch : texto) {
        if (!ch.isDigit())
            return std::nullopt;
        serie += QChar(char16_t(u'0' + ch.digitValue()));
    }
    if (serie.size() > 3)
        return std::nullopt;
    return serie;
}

bool TDMManutencaoFiscal::NumeroNotaFiscalSimples(const QString& Texto)
{
    // Plain digits, or grouped by points as the DANFE prints them ("000.000.042", "1.234").
    static const QRegularExpression forma(QStringLiteral("^(\\d+|\\d{1,3}(\\.\\d{3})+)$"));
    const QString t = Texto.trimmed();
    return t.isEmpty() || forma.match(t).hasMatch();
}

const QString& TDMManutencaoFiscal::MensagemSerieInvalida()
{
    static const QString m = QStringLiteral("A série da Nota Fiscal deve ser um número de 0 a 999. Favor verificar.");
    return m;
}

QString TDMManutencaoFiscal::ChaveNumeracao(const QString& Modelo, const QString& Serie, const QString& Numero,
                                            int TipoNF, const QVariant& Participante)
{
    const QString numero = semZerosAEsquerda(DigitosNumeroNotaFiscal(Numero));
    if (numero.isEmpty())
        return {};
    const QString dono = TipoNF == 2 ? QStringLiteral("P") + (Participante.isNull() ? QString() : Participante.toString())
                                     : QStringLiteral("E");
    return QStringList{semZerosAEsquerda(Modelo), semZerosAEsquerda(Serie), numero, dono}.join(QLatin1Char('|'));
}

int TDMManutencaoFiscal::NotaComNumeracao(const QString& Chave, int ExcetoId)
{
    if (Chave.isEmpty())
        return -1;
    const QVariant v = zel::db::Query::scalarPrepared(QStringLiteral("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NUMERACAO = ? "
                                                            "AND NFE_ID <> ? LIMIT 1"),
                                             {Chave, ExcetoId}, conexao());
    return v.isValid() ? v.toInt() : -1;
}

int TDMManutencaoFiscal::ProximoNumeroLivre(const QString& Contador, const QString& Modelo, const QString& Serie)
{
    QString modelo = Modelo, serie = Serie;
    if (modelo.trimmed().isEmpty() && serie.trimmed().isEmpty()) {
        auto p = GetParametros();
        if (p && !p->isEmpty()) {
            modelo = p->value(QStringLiteral("PNF_MOD")).toString();
            serie = p->value(QStringLiteral("PNF_SERIE")).toString();
        }
    }
    // The usual case in one statement: the counter advances only when its next number is free (the
    // check rides in the update's condition, read under the counter row's lock), and the number
    // comes back with the answer. No row changed: the number is taken, or there is no parameters
    // row; the turns below then advance past the taken numbers as before.
    const QString prefixo = ChaveNumeracao(modelo, serie, QStringLiteral("1"), 1, {});
    if (!prefixo.isEmpty()) {
        const QString col = Contador.toUpper();
        if (col != QLatin1String("PNF_NUMERO_CODIGO_ATUAL") && col != QLatin1String("PNF_SCAN_CODIGO_NNF"))
            throw zel::db::DbError(QStringLiteral("Unknown counter '%1'").arg(Contador));
        // "modelo|serie|" before the number, "|E" after it, as ChaveNumeracao makes the key.
        const QString antes = prefixo.left(prefixo.size() - 3);
        const std::optional<int> numero = zel::db::unit(
            conexao(),
            [&]() -> std::optional<int> {
                QVariant novo;
                const int n = zel::db::Query::executePrepared(
                    QStringLiteral("UPDATE PARAMETRO_NOTA_FISCAL SET %1 = LAST_INSERT_ID(COALESCE(%1, 0) + 1) "
                                   "WHERE NOT EXISTS (SELECT 1 FROM NOTA_FISCAL WHERE NFE_NUMERACAO = "
                                   "CONCAT(?, COALESCE(%1, 0) + 1, '|E') AND NFE_ID <> -1)")
                        .arg(col),
                    {antes}, conexao(), &novo);
                if (n > 0 && novo.isValid())
                    return novo.toInt();
                return std::nullopt;
            },
            zel::db::UnitKind::SingleStatement);
        if (numero)
            return *numero;
    }
    // Each turn advances the counter by one; numbers taken by hand are few, so the loop is short.
    // It stops rather than run through a whole series of used numbers.
    for (int passo = 0; passo < 100000; ++passo) {
        const int numero = ProximoContadorParametro(Contador, conexao());
        if (numero <= 0 || NotaComNumeracao(ChaveNumeracao(modelo, serie, QString::number(numero), 1, {})) < 0)
            return numero;
    }
    throw zel::db::DbError(QStringLiteral("Todos os números seguintes da série %1 do modelo %2 já estão em uso.")
                               .arg(serie, modelo));
}

int TDMManutencaoFiscal::GerarCodigoAutomaticamente(bool Transacao, const QString& Modelo, const QString& Serie)
{
    int numero = -1;
    zel::fiscal::EscreverNF(Transacao, QStringLiteral("Não foi possível atualizar a geração de NFe. Motivo: "), [&] {
        numero = ProximoNumeroLivre(QStringLiteral("PNF_NUMERO_CODIGO_ATUAL"), Modelo, Serie);
    });
    return numero;
}

int TDMManutencaoFiscal::GerarCodigoAutomaticamenteSCAN(bool Transacao, const QString& Modelo, const QString& Serie)
{
    int numero = -1;
    zel::fiscal::EscreverNF(Transacao,
                            QStringLiteral("Não foi possível atualizar a geração do código de SCAN. Motivo: "), [&] {
                                numero = ProximoNumeroLivre(QStringLiteral("PNF_SCAN_CODIGO_NNF"), Modelo, Serie);
                            });
    return numero;
}

bool TDMManutencaoFiscal::PossuiSerieSCANValida(const QString& Serie)
{
    if (Serie.isEmpty() || Serie.size() > 9)
        return false;
    for (const QChar ch : Serie)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    const int valor = Serie.toInt();
    return valor >= 900 && valor <= 999;
}

QString TDMManutencaoFiscal::FormatarNumeroNotaFiscal(int Numero)
{
    return QStringLiteral("%1").arg(Numero, 9, 10, QLatin1Char('0'));
}
