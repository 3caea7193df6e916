#include "bank_slips/remessa_bancaria.h"

#include "app/util_sequencias.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>

namespace vorq {

using zel::db::DataSet;
using zel::db::Query;
using zel::ui::Dialogs;

namespace {

const char* const kContasReceber =
    "SELECT 'N' AS Selecionar, P.id, F.nome, C.historico, C.emissao, P.vencimento, P.numero, P.valor, "
    "P.crp_nosso_numero, CT.nome AS nome_1"
    " FROM contas_pagar_receber C"
    " INNER JOIN contas_pagar_receber_parcelas P ON C.id = P.id_contas_pagar_receber"
    " INNER JOIN clientes_fornecedores_colaboradores F ON F.id = C.id_cli_for"
    " INNER JOIN conta CT ON CT.id = P.crp_id_conta"
    " WHERE P.status = 'Aberta' AND C.tipo = 'receita' AND P.crp_boleto = 'S'"
    " AND P.crp_codigo_nosso_numero IS NOT NULL AND P.crp_numero_remessa IS NULL";

const char* const kRemessas =
    "SELECT R.RMS_ID, R.RMS_DATA, R.RMS_NUMERO, R.RMS_CNT_ID, CT.nome FROM remessa R"
    " INNER JOIN conta CT ON CT.id = R.RMS_CNT_ID WHERE 1 = 1";

QString motivo(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const EVorqBoleto*>(&e))
        return b->Mensagem();
    return QString::fromUtf8(e.what());
}

} // namespace

TRemessaBancaria::TRemessaBancaria(TVorqBoleto& Boleto, zel::db::Connection& Conexao, QObject* parent)
    : QObject(parent), rotinas_(Boleto, Conexao), conexao_(Conexao)
{
    ContasReceber = new DataSet(this, &Conexao);
    Remessas = new DataSet(this, &Conexao);
}

void TRemessaBancaria::Filtrar(const QVariant& Conta, TPeriodo Periodo, const QDate& De, const QDate& Ate)
{
    conta_ = Conta;
    periodo_ = Periodo;
    de_ = De;
    ate_ = Ate;
    QString sql = QString::fromLatin1(kContasReceber);
    ContasReceber->close();
    ContasReceber->clearParams();
    if (!Conta.isNull() && Conta.isValid()) {
        sql += QStringLiteral(" AND CT.id = :CNT_ID");
        ContasReceber->setParam(QStringLiteral("CNT_ID"), Conta);
    }
    if (Periodo != pTodos) {
        sql += Periodo == pEmissao ? QStringLiteral(" AND (C.emissao BETWEEN :DE AND :ATE)")
                                   : QStringLiteral(" AND (P.vencimento BETWEEN :DE AND :ATE)");
        ContasReceber->setParam(QStringLiteral("DE"), De);
        ContasReceber->setParam(QStringLiteral("ATE"), Ate);
    }
    sql += QStringLiteral(" ORDER BY C.emissao, P.crp_nosso_numero, P.id");
    ContasReceber->setSql(sql);
    ContasReceber->open();
    ContasReceber->field(QStringLiteral("Selecionar")).setReadOnly(false);
}

void TRemessaBancaria::Marcar()
{
    if (!ContasReceber->active() || ContasReceber->isEmpty())
        return;
    const bool marcado = ContasReceber->value(QStringLiteral("Selecionar")).toString() == QLatin1String("S");
    ContasReceber->edit();
    ContasReceber->setValue(QStringLiteral("Selecionar"), marcado ? QStringLiteral("N") : QStringLiteral("S"));
    ContasReceber->post();
}

QStringList TRemessaBancaria::Selecionados() const
{
    QStringList ids;
    if (!ContasReceber->active())
        return ids;
    for (int i = 0; i < ContasReceber->recordCount(); ++i)
        if (ContasReceber->valueAt(i, QStringLiteral("Selecionar")).toString() == QLatin1String("S"))
            ids << ContasReceber->valueAt(i, QStringLiteral("id")).toString();
    return ids;
}

bool TRemessaBancaria::escreverArquivo(const QStringList& Ids, int Conta, int Numero, int Remessa)
{
    try {
        arquivo_ = rotinas_.GerarBoletos(Ids, Conta, Numero, tbRemessa);
    } catch (const zel::ui::SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        const QString prefixo = QStringLiteral("Não foi possível gerar o(s) boleto(s). Motivo: ");
        const QString m = motivo(e);
        Dialogs::instance().warning(m.startsWith(prefixo) ? m : prefixo + m);
        return false;
    }
    // The remittance remembers its file, so writing it again is asked about first.
    try {
        zel::db::runUnit(conexao_, [&] {
            Query::execute(QStringLiteral("UPDATE remessa SET RMS_ARQUIVO = :ARQUIVO WHERE RMS_ID = :ID"),
                           {{QStringLiteral("ARQUIVO"), arquivo_}, {QStringLiteral("ID"), Remessa}}, conexao_);
        });
    } catch (const zel::ui::SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(QStringLiteral("Não foi possível gravar a remessa. Motivo: ") + motivo(e));
        return false;
    }
    return true;
}

QString TRemessaBancaria::comArquivo(const QString& Mensagem) const
{
    return Mensagem + QStringLiteral("\nArquivo: ") + QDir::toNativeSeparators(arquivo_);
}

int TRemessaBancaria::Gerar(const QVariant& Conta)
{
    arquivo_.clear();
    const QStringList ids = Selecionados();
    if (ids.isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("Nenhuma Contas a Receber selecionada. Favor verificar."));
        return 0;
    }
    if (Conta.isNull() || !Conta.isValid() || Conta.toInt() <= 0) {
        Dialogs::instance().warning(QStringLiteral("Favor selecionar a conta antes de gerar o arquivo. Favor verificar."));
        return 0;
    }
    const int conta = Conta.toInt();
    // The account's bank and beneficiary first: a bank without a layout of its own must refuse
    // before a remittance number is spent and the instalments are marked as sent.
    try {
        if (!rotinas_.PreencherCabecalhoBoleto(conta))
            throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(conta));
    } catch (const zel::ui::SilentAbort&) {
        return 0;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(QStringLiteral("Não foi possível gerar o(s) boleto(s). Motivo: ") + motivo(e));
        return 0;
    }
    int numero = 0;
    int id = 0;
    try {
        // the number, the remittance, its items and the marks stand or fall together
        zel::db::runUnit(conexao_, [&] {
            id = TUtil::GetSequence(QStringLiteral("GEN_REMESSA"), false, conexao_);
            if (id < 0)
                throw EVorqBoleto(QStringLiteral("Sequência GEN_REMESSA não encontrada."));
            numero = rotinas_.GetNumeroRemessa(conta);
            Query::execute(QStringLiteral("INSERT INTO remessa (RMS_ID, RMS_DATA, RMS_NUMERO, RMS_CNT_ID) "
                                          "VALUES (:ID, NOW(), :NUMERO, :CONTA)"),
                           {{QStringLiteral("ID"), id}, {QStringLiteral("NUMERO"), numero}, {QStringLiteral("CONTA"), conta}},
                           conexao_);
            for (const QString& parcela : ids) {
                const int item = TUtil::GetSequence(QStringLiteral("GEN_REMESSA_ITEM"), false, conexao_);
                if (item < 0)
                    throw EVorqBoleto(QStringLiteral("Sequência GEN_REMESSA_ITEM não encontrada."));
                Query::execute(QStringLiteral("INSERT INTO remessa_item (RMI_ID, RMI_RMS_ID, RMI_CPR_ID) "
                                              "VALUES (:ITEM, :ID, :PARCELA)"),
                               {{QStringLiteral("ITEM"), item}, {QStringLiteral("ID"), id},
                                {QStringLiteral("PARCELA"), parcela.toInt()}},
                               conexao_);
                rotinas_.AtualizarContaReceberRemessa(parcela.toInt(), numero);
            }
        });
    } catch (const zel::ui::SilentAbort&) {
        return 0;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(QStringLiteral("Não foi possível gravar a remessa. Motivo: ") + motivo(e));
        return 0;
    }
    const bool escrito = escreverArquivo(ids, conta, numero, id);
    Filtrar(conta_, periodo_, de_, ate_);
    if (!escrito)
        return 0;
    Dialogs::instance().information(comArquivo(QStringLiteral("Remessa gerada com sucesso!")));
    return numero;
}

void TRemessaBancaria::FiltrarRemessas(int Numero, bool PorData, const QDate& Inicial, const QDate& Final)
{
    QString sql = QString::fromLatin1(kRemessas);
    Remessas->close();
    Remessas->clearParams();
    if (Numero > 0) {
        sql += QStringLiteral(" AND R.RMS_NUMERO = :RMS_NUMERO");
        Remessas->setParam(QStringLiteral("RMS_NUMERO"), Numero);
    }
    if (PorData) {
        sql += QStringLiteral(" AND (R.RMS_DATA BETWEEN :DE AND :ATE)");
        Remessas->setParam(QStringLiteral("DE"), Inicial);
        Remessas->setParam(QStringLiteral("ATE"), Final);
    }
    sql += QStringLiteral(" ORDER BY R.RMS_ID");
    Remessas->setSql(sql);
    Remessas->open();
}

bool TRemessaBancaria::GerarNovamente()
{
    arquivo_.clear();
    if (!Remessas->active() || Remessas->isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("É necessário selecionar uma remessa. Favor verificar."));
        return false;
    }
    const int id = Remessas->value(QStringLiteral("RMS_ID")).toInt();
    const int conta = Remessas->value(QStringLiteral("RMS_CNT_ID")).toInt();
    // the file carries the remittance's own number again, as the bank received it the first time
    const int numero = Remessas->value(QStringLiteral("RMS_NUMERO")).toInt();
    QStringList ids;
    QString anterior;
    try {
        ids = rotinas_.GetContasReceberPorRemessa(id);
        anterior = Query::scalar(QStringLiteral("SELECT RMS_ARQUIVO FROM remessa WHERE RMS_ID = :ID"),
                                 {{QStringLiteral("ID"), id}}, conexao_)
                       .toString();
    } catch (const std::exception& e) {
        Dialogs::instance().warning(QStringLiteral("Não foi possível gerar o(s) boleto(s). Motivo: ") + motivo(e));
        return false;
    }
    // A second file with the same titles and number would register them at the bank twice.
    if (!anterior.isEmpty()
        && Dialogs::instance().confirm(QStringLiteral("A remessa %1 já foi gerada no arquivo\n%2\n\n"
                                                      "Deseja gerar o arquivo novamente?")
                                           .arg(QString::number(numero), QDir::toNativeSeparators(anterior)))
               != zel::ui::BtnYes)
        return false;
    if (!escreverArquivo(ids, conta, numero, id))
        return false;
    Dialogs::instance().information(comArquivo(QStringLiteral("Remessa gerado com sucesso.")));
    return true;
}

} // namespace vorq
