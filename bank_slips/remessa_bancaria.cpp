#include "bank_slips/remessa_bancaria.h"

#include "app/util_sequencias.h"
#include "bank_slips/cnab/arquivo_cnab.h"
#include "bank_slips/vorq_banco_class.h"
#include "platform/db/connection.h"
#include "platform/db/unidade_confirmada.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "platform/sys/system.h"

#include <QDir>
#include <QFile>

namespace vorq {

using zel::db::DataSet;
using zel::db::Query;
using zel::ui::Dialogs;

namespace {

const char* const kContasReceber =
    "SELECT 'N' AS Selecionar, P.id, F.nome, C.historico, C.emissao, P.vencimento, P.numero, P.valor, "
    "P.crp_nosso_numero, CT.nome AS nome_1, 'Registrar' AS instrucao"
    " FROM contas_pagar_receber C"
    " INNER JOIN contas_pagar_receber_parcelas P ON C.id = P.id_contas_pagar_receber"
    " INNER JOIN clientes_fornecedores_colaboradores F ON F.id = C.id_cli_for"
    " INNER JOIN conta CT ON CT.id = P.crp_id_conta"
    " WHERE P.status = 'Aberta' AND C.tipo = 'receita' AND P.crp_boleto = 'S'"
    " AND P.crp_codigo_nosso_numero IS NOT NULL AND P.crp_numero_remessa IS NULL";

// The slips of cancelled notes still registered at the bank: sent in a remittance, neither paid
// through the bank (which takes them out of its collection) nor asked to be written off yet.
const char* const kBaixas =
    " FROM contas_pagar_receber C"
    " INNER JOIN contas_pagar_receber_parcelas P ON C.id = P.id_contas_pagar_receber"
    " INNER JOIN clientes_fornecedores_colaboradores F ON F.id = C.id_cli_for"
    " INNER JOIN conta CT ON CT.id = P.crp_id_conta"
    " WHERE C.tipo = 'receita' AND P.crp_boleto = 'S' AND P.crp_codigo_nosso_numero IS NOT NULL"
    " AND P.crp_numero_remessa IS NOT NULL AND (P.status = 'Cancelado NF' OR C.tipo_planocontas = 'nf_canc')"
    " AND P.status NOT IN ('Banco Paga', 'Banco Reem Paga')"
    " AND NOT EXISTS (SELECT 1 FROM remessa_item I WHERE I.RMI_CPR_ID = P.id AND I.RMI_BAIXA = 'S')";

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
    ContasReceber->close();
    ContasReceber->clearParams();
    const bool umaConta = !Conta.isNull() && Conta.isValid();
    // The same account and period for both parts, each with names of its own.
    const auto filtros = [&](const QString& sufixo) {
        QString f;
        if (umaConta) {
            f += QStringLiteral(" AND CT.id = :CNT_ID") + sufixo;
            ContasReceber->setParam(QStringLiteral("CNT_ID") + sufixo, Conta);
        }
        if (Periodo != pTodos) {
            f += (Periodo == pEmissao ? QStringLiteral(" AND (C.emissao BETWEEN :DE%1 AND :ATE%1)")
                                      : QStringLiteral(" AND (P.vencimento BETWEEN :DE%1 AND :ATE%1)"))
                     .arg(sufixo);
            ContasReceber->setParam(QStringLiteral("DE") + sufixo, De);
            ContasReceber->setParam(QStringLiteral("ATE") + sufixo, Ate);
        }
        return f;
    };
    QString sql = QString::fromLatin1(kContasReceber) + filtros(QString());
    // A cancelled note's slips are offered for the write-off on the accounts whose layout carries it.
    QList<int> contas;
    {
        Query q(QStringLiteral("SELECT DISTINCT P.crp_id_conta") + QString::fromLatin1(kBaixas)
                    + (umaConta ? QStringLiteral(" AND CT.id = :CNT_ID") : QString()),
                conexao_);
        if (umaConta)
            q.bind(QStringLiteral("CNT_ID"), Conta);
        q.exec();
        while (q.next())
            if (rotinas_.RemessaLevaBaixa(q.value(0).toInt()))
                contas << q.value(0).toInt();
    }
    if (!contas.isEmpty()) {
        QVariantMap params;
        const QString marcas = zel::db::MarcadoresLista(QStringLiteral("baixa"), contas, params);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            ContasReceber->setParam(it.key(), it.value());
        sql += QStringLiteral(" UNION ALL SELECT 'N' AS Selecionar, P.id, F.nome, C.historico, C.emissao, P.vencimento, "
                              "P.numero, P.valor, P.crp_nosso_numero, CT.nome AS nome_1, 'Baixar' AS instrucao")
            + QString::fromLatin1(kBaixas) + QStringLiteral(" AND P.crp_id_conta IN (") + marcas + QLatin1Char(')')
            + filtros(QStringLiteral("2"));
    }
    sql += QStringLiteral(" ORDER BY emissao, crp_nosso_numero, id");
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

QSet<int> TRemessaBancaria::BaixasSelecionadas() const
{
    QSet<int> ids;
    if (!ContasReceber->active())
        return ids;
    for (int i = 0; i < ContasReceber->recordCount(); ++i)
        if (ContasReceber->valueAt(i, QStringLiteral("Selecionar")).toString() == QLatin1String("S")
            && ContasReceber->valueAt(i, QStringLiteral("instrucao")).toString() == QLatin1String("Baixar"))
            ids.insert(ContasReceber->valueAt(i, QStringLiteral("id")).toInt());
    return ids;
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

void TRemessaBancaria::escreverArquivo(const QStringList& Ids, int Conta, int Numero, int Remessa, const QSet<int>& Baixas)
{
    etapa_ = Etapa::Arquivo;
    titulos_ = Ids.size();
    const QString arquivo = rotinas_.GerarBoletos(Ids, Conta, Numero, tbRemessa, {}, Baixas);
    escritos_ << arquivo;
    // The remittance remembers its file, so writing it again is asked about first.
    etapa_ = Etapa::Registro;
    Query::execute(QStringLiteral("UPDATE remessa SET RMS_ARQUIVO = :ARQUIVO WHERE RMS_ID = :ID"),
                   {{QStringLiteral("ARQUIVO"), arquivo}, {QStringLiteral("ID"), Remessa}}, conexao_);
}

namespace {

// Removes the files; those that could not be removed.
QStringList apagar(const QStringList& arquivos)
{
    QStringList restos;
    for (const QString& a : arquivos)
        if (zel::sys::nameTaken(a) && !QFile::remove(a))
            restos << a;
    return restos;
}

// The lines that tell the user which files are left that no remittance names.
QString linhasRestos(const QStringList& restos)
{
    QString r;
    for (const QString& a : restos)
        r += QStringLiteral("\nO arquivo %1 não pôde ser apagado e não vale como remessa: apague-o antes de "
                            "enviar os arquivos ao banco.")
                 .arg(QDir::toNativeSeparators(a));
    return r;
}

} // namespace

bool TRemessaBancaria::gravarComArquivo(const std::function<void()>& Corpo, const QString& SemGravar)
{
    arquivo_.clear();
    escritos_.clear();
    try {
        // A run the server rolls back runs again and writes a file of its own; which one the
        // remittance names is known only once the unit's outcome is, so none is removed before.
        zel::db::runUnitConfirmada(conexao_, [&] {
            etapa_ = Etapa::Remessa;
            Corpo();
        });
    } catch (const zel::db::DesfechoIncerto& e) {
        // The remittance may be stored with this file's name: the file stays for the user to check.
        QString m = QStringLiteral("Não foi possível confirmar a gravação da remessa. Motivo: ") + motivo(e);
        if (!escritos_.isEmpty())
            m += QStringLiteral("\nO arquivo %1 foi mantido: confira na lista de remessas se a remessa foi gravada com "
                                "ele; se não foi, apague-o.")
                     .arg(QDir::toNativeSeparators(escritos_.takeLast()));
        Dialogs::instance().warning(m + linhasRestos(apagar(escritos_)));
        return false;
    } catch (const std::exception& e) {
        const QStringList restos = apagar(escritos_);
        QString m;
        if (dynamic_cast<const zel::ui::SilentAbort*>(&e)) {
            // the user was told already
        } else if (etapa_ == Etapa::Arquivo) {
            m = TBoletosReceber::ComMotivoGerar(motivo(e)) ? motivo(e)
                                                           : TBoletosReceber::MotivoGerar(titulos_) + motivo(e);
        } else {
            m = QStringLiteral("Não foi possível gravar a remessa. Motivo: ") + motivo(e);
            if (etapa_ == Etapa::Registro && !escritos_.isEmpty() && !restos.contains(escritos_.last()))
                m += QStringLiteral("\nO arquivo %1 foi apagado. ").arg(QDir::toNativeSeparators(escritos_.last()))
                    + SemGravar;
            else if (etapa_ == Etapa::Registro)
                m += QLatin1Char('\n') + SemGravar;
        }
        m += linhasRestos(restos);
        if (!m.isEmpty())
            Dialogs::instance().warning(m.startsWith(QLatin1Char('\n')) ? m.mid(1) : m);
        return false;
    }
    // The run that stood wrote last, and its file is the one the remittance names.
    arquivo_ = escritos_.takeLast();
    escritos_.removeAll(arquivo_);
    const QString restos = linhasRestos(apagar(escritos_));
    if (!restos.isEmpty())
        Dialogs::instance().warning(restos.mid(1));
    return true;
}

void TRemessaBancaria::inserirItens(int Remessa, const QList<int>& Parcelas, const QSet<int>& Baixas)
{
    // The item ids are drawn at once, one statement advancing the sequence by as many items; the
    // items get them in list order, as a draw for each would give them.
    QVariant ultimo;
    const int linhas = Query::executePrepared(
        QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = LAST_INSERT_ID(COALESCE(VALOR, 0) + ?) WHERE ID = ?"),
        {int(Parcelas.size()), QStringLiteral("GEN_REMESSA_ITEM")}, conexao_, &ultimo);
    if (linhas == 0 || !ultimo.isValid())
        throw EVorqBoleto(QStringLiteral("Sequência GEN_REMESSA_ITEM não encontrada."));
    qint64 item = ultimo.toLongLong() - Parcelas.size();
    // Several rows a statement, in parts that keep it well inside the server's limits.
    constexpr qsizetype kParte = 500;
    for (qsizetype i = 0; i < Parcelas.size(); i += kParte) {
        QVariantMap params{{QStringLiteral("ID"), Remessa}};
        QStringList linhasSql;
        for (qsizetype j = i; j < qMin(i + kParte, Parcelas.size()); ++j) {
            const QString n = QString::number(j - i);
            linhasSql << QStringLiteral("(:I%1, :ID, :P%1, :B%1)").arg(n);
            params.insert(QStringLiteral("I") + n, ++item);
            params.insert(QStringLiteral("P") + n, Parcelas[j]);
            params.insert(QStringLiteral("B") + n, Baixas.contains(Parcelas[j]) ? QVariant(QStringLiteral("S")) : QVariant());
        }
        Query::execute(QStringLiteral("INSERT INTO remessa_item (RMI_ID, RMI_RMS_ID, RMI_CPR_ID, RMI_BAIXA) VALUES ")
                           + linhasSql.join(QStringLiteral(", ")),
                       params, conexao_);
    }
}

bool TRemessaBancaria::multaSemCampoConfirmada()
{
    TVorqBoleto& b = rotinas_.Boleto();
    const double percentual = rotinas_.PercentualMultaConta();
    if (!(percentual > 0))
        return true;
    const TVorqBancoClass& banco = b.Banco().BancoClass();
    const bool semCampo = !banco.RemessaLevaMulta(b.LayoutRemessa);
    auto titulo = [this](int i) {
        return QStringLiteral("\n%1 - parcela %2 de %3, vencimento %4")
            .arg(ContasReceber->valueAt(i, QStringLiteral("nome")).toString().trimmed(),
                 ContasReceber->valueAt(i, QStringLiteral("numero")).toString(),
                 ContasReceber->valueAt(i, QStringLiteral("historico")).toString().trimmed(),
                 ContasReceber->valueAt(i, QStringLiteral("vencimento")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    };
    QString titulos;
    for (int i = 0; i < ContasReceber->recordCount(); ++i) {
        // a write-off charges nothing
        if (ContasReceber->valueAt(i, QStringLiteral("Selecionar")).toString() != QLatin1String("S")
            || ContasReceber->valueAt(i, QStringLiteral("instrucao")).toString() == QLatin1String("Baixar"))
            continue;
        if (semCampo) {
            titulos += titulo(i);
            continue;
        }
        // The fine the slip prints against the one the layout's field can carry.
        const qint64 boleto = zel::texto::EmCentavos(
            ValorPercentual(ContasReceber->valueAt(i, QStringLiteral("valor")).toDouble(), percentual));
        const qint64 arquivo = banco.MultaNaRemessa(b.LayoutRemessa, boleto);
        if (arquivo != boleto)
            titulos += titulo(i) + QStringLiteral(": multa de %1 no boleto e de %2 no arquivo")
                                       .arg(zel::texto::TextoDinheiro(boleto / 100.0),
                                            zel::texto::TextoDinheiro(arquivo / 100.0));
    }
    if (titulos.isEmpty())
        return true;
    const QString arquivo = QStringLiteral("O arquivo de remessa do %1 (%2)")
                                .arg(b.Banco().Nome(),
                                     b.LayoutRemessa == c240 ? QStringLiteral("CNAB 240") : QStringLiteral("CNAB 400"));
    const QString motivo =
        semCampo ? QStringLiteral(" não tem campo para a multa: o banco não cobrará a multa que os boletos destes "
                                  "títulos imprimem:")
                 : QStringLiteral(" leva a multa em reais inteiros, sem os centavos: o banco cobrará destes títulos "
                                  "outra multa que a que os boletos imprimem:");
    // "Não" is the default: Enter alone never sends titles whose fine the bank will not charge as printed.
    return Dialogs::instance().confirm(arquivo + motivo + titulos + QStringLiteral("\n\nDeseja gerar a remessa mesmo assim?"),
                                       QStringLiteral("Confirmação"), zel::ui::BtnYes | zel::ui::BtnNo,
                                       zel::ui::Icon::Question, zel::ui::BtnNo)
        == zel::ui::BtnYes;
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
    const QSet<int> baixas = BaixasSelecionadas();
    // The account's bank and beneficiary first: a bank without a layout of its own must refuse
    // before a remittance number is spent and the instalments are marked as sent.
    try {
        if (!rotinas_.PreencherCabecalhoBoleto(conta))
            throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(conta));
    } catch (const zel::ui::SilentAbort&) {
        return 0;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(TBoletosReceber::MotivoGerar(ids.size()) + motivo(e));
        return 0;
    }
    if (!multaSemCampoConfirmada())
        return 0;
    int numero = 0;
    // the number, the remittance, its items, the marks and the file stand or fall together
    const bool gravada = gravarComArquivo(
        [&] {
            const int id = TUtil::GetSequence(QStringLiteral("GEN_REMESSA"), false, conexao_);
            if (id < 0)
                throw EVorqBoleto(QStringLiteral("Sequência GEN_REMESSA não encontrada."));
            numero = rotinas_.GetNumeroRemessa(conta);
            Query::execute(QStringLiteral("INSERT INTO remessa (RMS_ID, RMS_DATA, RMS_NUMERO, RMS_CNT_ID) "
                                          "VALUES (:ID, NOW(), :NUMERO, :CONTA)"),
                           {{QStringLiteral("ID"), id}, {QStringLiteral("NUMERO"), numero}, {QStringLiteral("CONTA"), conta}},
                           conexao_);
            QList<int> parcelas, registros;
            for (const QString& parcela : ids) {
                parcelas << parcela.toInt();
                if (!baixas.contains(parcela.toInt()))
                    registros << parcela.toInt();
            }
            inserirItens(id, parcelas, baixas);
            // a title written off keeps the number of the remittance that registered it
            if (!registros.isEmpty())
                rotinas_.AtualizarContasReceberRemessa(registros, numero);
            escreverArquivo(ids, conta, numero, id, baixas);
        },
        QStringLiteral("A remessa não foi gravada e os títulos continuam na lista."));
    Filtrar(conta_, periodo_, de_, ate_);
    if (!gravada)
        return 0;
    QString texto = QStringLiteral("Remessa gerada com sucesso!");
    if (!baixas.isEmpty())
        texto += QStringLiteral("\nPedidos de baixa enviados nela: %1.").arg(baixas.size());
    Dialogs::instance().information(comArquivo(texto));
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
    QSet<int> baixas;
    QString anterior;
    try {
        ids = rotinas_.GetContasReceberPorRemessa(id);
        baixas = rotinas_.GetBaixasPorRemessa(id);
        anterior = Query::scalar(QStringLiteral("SELECT RMS_ARQUIVO FROM remessa WHERE RMS_ID = :ID"),
                                 {{QStringLiteral("ID"), id}}, conexao_)
                       .toString();
    } catch (const std::exception& e) {
        // How many titles the remittance holds is what could not be read.
        Dialogs::instance().warning(TBoletosReceber::MotivoGerar(ids.isEmpty() ? 2 : ids.size()) + motivo(e));
        return false;
    }
    // A second file with the same titles and number would register them at the bank twice.
    if (!anterior.isEmpty()
        && Dialogs::instance().confirm(QStringLiteral("A remessa %1 já foi gerada no arquivo\n%2\n\n"
                                                      "Deseja gerar o arquivo novamente?")
                                           .arg(QString::number(numero), QDir::toNativeSeparators(anterior)))
               != zel::ui::BtnYes)
        return false;
    if (!gravarComArquivo([&] { escreverArquivo(ids, conta, numero, id, baixas); },
                          QStringLiteral("A remessa continua como estava.")))
        return false;
    Dialogs::instance().information(comArquivo(QStringLiteral("Remessa gerado com sucesso.")));
    return true;
}

} // namespace vorq
