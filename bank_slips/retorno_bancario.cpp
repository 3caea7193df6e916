#include "bank_slips/retorno_bancario.h"

#include "bank_slips/cnab/remessa_retorno.h"
#include "financial/status_parcela.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace vorq {

using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::Query;
using zel::ui::Dialogs;

bool OcorrenciaLiquidacao(TVorqTipoOcorrencia Tipo)
{
    switch (Tipo) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoLiquidadoOnLine:
    case toRetornoBaixaLiquidadoEdital:
    case toRetornoBaixaPorTerSidoLiquidado:
        return true;
    default:
        return false;
    }
}

namespace {

QString motivo(const std::exception& e)
{
    if (const auto* b = dynamic_cast<const EVorqBoleto*>(&e))
        return b->Mensagem();
    return QString::fromUtf8(e.what());
}

// The nosso-número code of a title (the digits of its nosso número); 0 when it has none.
qlonglong codigo(const TVorqTitulo& t)
{
    bool ok = false;
    const qlonglong n = t.NossoNumero().toLongLong(&ok);
    return ok ? n : 0;
}

// The payment date of a title: the occurrence's, else the credit's; null when the file has none.
QDate dataPagamento(const TVorqTitulo& t)
{
    if (t.DataOcorrencia.isValid())
        return t.DataOcorrencia;
    if (t.DataCredito.isValid())
        return t.DataCredito;
    return {};
}

// An amount in a message, as every message shows money.
QString reais(double v) { return zel::texto::TextoDinheiro(v); }

QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

qint64 centavos(double v) { return std::llround(v * 100.0); }

// Cents of a charge, up to the next cent (what the bank may charge is not below it).
qint64 centavosAcima(double v) { return v > 0 ? qint64(std::ceil(v * 100.0 - 1e-6)) : 0; }

// What keeps a paid title from being settled by the file alone (empty: nothing): a payment date
// missing or impossible (after today, before the receivable's issue), or an amount outside what
// the instalment's value, its discount and the slip's fine and daily interest for the days late
// allow.
QString pendencia(const QDate& pago, double recebido, const QDate& hoje, const Query& q)
{
    const QDate emissao = q.value(QStringLiteral("emissao")).toDate();
    if (!pago.isValid())
        return QStringLiteral("Data de pagamento ausente ou inválida.");
    if (pago > hoje)
        return QStringLiteral("Data de pagamento %1 posterior a hoje.").arg(data(pago));
    if (emissao.isValid() && pago < emissao)
        return QStringLiteral("Data de pagamento %1 anterior à emissão %2.").arg(data(pago), data(emissao));

    const double valor = q.value(QStringLiteral("valor")).toDouble();
    const QDate vencimento = q.value(QStringLiteral("vencimento")).toDate();
    const qint64 dias = vencimento.isValid() && pago > vencimento ? vencimento.daysTo(pago) : 0;
    const double multa = dias > 0 ? valor * q.value(QStringLiteral("ctc_multa")).toDouble() / 100.0 : 0;
    const double mora = valor * q.value(QStringLiteral("ctc_mora_juros")).toDouble() / 100.0 * double(dias);
    const qint64 minimo = centavos(valor) - centavos(q.value(QStringLiteral("desconto")).toDouble());
    const qint64 maximo = centavos(valor) + centavos(q.value(QStringLiteral("juros")).toDouble()) + centavosAcima(multa)
        + centavosAcima(mora);
    const qint64 r = centavos(recebido);
    if (r < minimo || r > maximo)
        return QStringLiteral("Valor recebido %1 fora do aceito: de %2 a %3.")
            .arg(reais(recebido), reais(double(minimo) / 100.0), reais(double(maximo) / 100.0));
    return {};
}

// Codes bound in one statement: a file with more titles is matched in parts. A list of a thousand
// values or more the server turns into a table of its own, which it no longer looks up code by
// code in the account's index.
constexpr qsizetype CodigosPorConsulta = 500;

} // namespace

TRetornoBancario::TRetornoBancario(TVorqBoleto& Boleto, zel::db::Connection& Conexao, QObject* parent)
    : QObject(parent), boleto_(Boleto), rotinas_(Boleto, Conexao), conexao_(Conexao)
{
    ContasReceber = new DataSet(this, &Conexao);
    criarLista();
}

void TRetornoBancario::criarLista()
{
    DataSet& d = *ContasReceber;
    d.close();
    d.clearFields();
    d.addField(QStringLiteral("Selecionar"), FieldType::String, 1);
    d.addField(QStringLiteral("id"), FieldType::Integer, 0, QStringLiteral("Código"));
    d.addField(QStringLiteral("nome"), FieldType::String, 100, QStringLiteral("Cliente"));
    d.addField(QStringLiteral("historico"), FieldType::String, 40, QStringLiteral("Histórico"));
    d.addField(QStringLiteral("emissao"), FieldType::Date, 0, QStringLiteral("Emissão"));
    d.addField(QStringLiteral("vencimento"), FieldType::Date, 0, QStringLiteral("Vencimento"));
    d.addField(QStringLiteral("numero"), FieldType::Integer, 0, QStringLiteral("Parcela"));
    d.addField(QStringLiteral("valor"), FieldType::Float, 0, QStringLiteral("Valor"));
    d.addField(QStringLiteral("crp_nosso_numero"), FieldType::String, 40, QStringLiteral("Nosso Número"));
    d.addField(QStringLiteral("nome_1"), FieldType::String, 50, QStringLiteral("Conta"));
    d.addField(QStringLiteral("data_pagamento"), FieldType::Date, 0, QStringLiteral("Data Rec."));
    d.addField(QStringLiteral("valor_pagamento"), FieldType::Float, 0, QStringLiteral("Valor Rec."));
    d.addField(QStringLiteral("status"), FieldType::String, 20);
    d.addField(QStringLiteral("total_pago"), FieldType::Float);
    d.addField(QStringLiteral("data_paga"), FieldType::DateTime);
    d.addField(QStringLiteral("ocorrencia"), FieldType::String, 200, QStringLiteral("Ocorrência"));
    d.addField(QStringLiteral("pago"), FieldType::String, 1);
    d.addField(QStringLiteral("pendencia"), FieldType::String, 200, QStringLiteral("Pendência"));
}

bool TRetornoBancario::Carregar(const QString& Arquivo, const QVariant& Conta)
{
    if (Arquivo.trimmed().isEmpty() || !QFileInfo(Arquivo).isFile()) {
        Dialogs::instance().warning(QStringLiteral("O arquivo não existe. Favor verificar."));
        return false;
    }
    if (Conta.isNull() || !Conta.isValid() || Conta.toInt() <= 0) {
        Dialogs::instance().warning(QStringLiteral("A Conta é de preenchimento obrigatório. Favor verificar."));
        return false;
    }
    const int conta = Conta.toInt();
    // What matching needs of each title, taken as the reader finishes it: the titles themselves
    // are never held together, so a file of any size costs a few words per title until its
    // instalments are listed. A code repeated in the file keeps its paying title.
    struct Lido {
        TVorqTipoOcorrencia tipo;
        QDate pagamento;
        double recebido;
    };
    QHash<qlonglong, Lido> porCodigo;
    QHash<int, QString> descricoes;
    int titulos = 0;
    const auto receber = [&](const TVorqTitulo& t) {
        ++titulos;
        const TVorqTipoOcorrencia tipo = t.OcorrenciaOriginal.Tipo;
        if (!descricoes.contains(int(tipo)))
            descricoes.insert(int(tipo), t.OcorrenciaOriginal.Descricao());
        const qlonglong c = codigo(t);
        if (c <= 0)
            return;
        const auto antes = porCodigo.find(c);
        if (antes == porCodigo.end())
            porCodigo.insert(c, Lido{tipo, dataPagamento(t), t.ValorRecebido});
        else if (!OcorrenciaLiquidacao(antes->tipo) && OcorrenciaLiquidacao(tipo))
            *antes = Lido{tipo, dataPagamento(t), t.ValorRecebido};
    };
    try {
        boleto_.ListadeBoletos().Clear();
        // The account's bank and beneficiary, as its remittances carry them: the file is read
        // only for them, never taking the bank or the beneficiary from the file.
        if (!rotinas_.PreencherCabecalhoBoleto(conta))
            throw EVorqBoleto(QStringLiteral("Conta/Caixa não encontrada: ") + QString::number(conta));
        boleto_.Cedente().Convenio =
            Query::scalar(QStringLiteral("SELECT CTC_CODIGO_CEDENTE FROM conta WHERE id = :id"),
                          {{QStringLiteral("id"), conta}}, conexao_)
                .toString();
        boleto_.NomeArqRetorno = Arquivo;
        boleto_.LeCedenteRetorno = false;
        const QStringList linhas = LinhasArquivoRetorno(Arquivo);
        ConferirRetornoDoCedente(boleto_, linhas, Arquivo);
        porCodigo.reserve(linhas.size());
        boleto_.setReceptorTitulos(receber);
        const auto desligar = qScopeGuard([this] { boleto_.setReceptorTitulos({}); });
        LerRetornoLinhas(boleto_, linhas, Arquivo);
        // the last title read
        for (const auto& t : boleto_.ListadeBoletos())
            receber(*t);
        boleto_.ListadeBoletos().Clear();
    } catch (const zel::ui::SilentAbort&) {
        boleto_.ListadeBoletos().Clear();
        return false;
    } catch (const std::exception& e) {
        boleto_.ListadeBoletos().Clear();
        Dialogs::instance().error(motivo(e));
        return false;
    }
    if (titulos == 0) {
        Dialogs::instance().information(QStringLiteral("Não existe nenhum boleto neste arquivo. Favor verificar."));
        return false;
    }

    QList<qlonglong> codigos = porCodigo.keys();
    std::sort(codigos.begin(), codigos.end());

    criarLista();
    ContasReceber->createDataSet();
    titulos_ = titulos;
    pagos_ = 0;
    pendentes_ = 0;
    DataSet& d = *ContasReceber;
    // Today once for the whole file: asking the clock at every title costs more than the rest of it.
    const QDate hoje = QDate::currentDate();
    // The columns by name once, not a name built per title and column.
    static const QStringList copiadas{QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("historico"),
                                      QStringLiteral("emissao"), QStringLiteral("vencimento"), QStringLiteral("numero"),
                                      QStringLiteral("valor"), QStringLiteral("crp_nosso_numero"), QStringLiteral("nome_1"),
                                      QStringLiteral("status"), QStringLiteral("total_pago"), QStringLiteral("data_paga")};
    // Texts many rows repeat (the customer, the account, the status, the occurrence) are held once
    // and shared by every row that shows them.
    static const QStringList repetidas{QStringLiteral("nome"), QStringLiteral("nome_1"), QStringLiteral("status")};
    QSet<QString> textos;
    const auto unico = [&textos](const QVariant& v) -> QVariant {
        if (v.typeId() != QMetaType::QString)
            return v;
        return *textos.insert(v.toString());
    };
    try {
        // The grid is told of the list once, when it is whole, not at every row.
        d.disableControls();
        const auto religar = qScopeGuard([&d] { d.enableControls(); });
        // Instalments of this account only, the codes bound one by one, in parts.
        for (qsizetype inicio = 0; inicio < codigos.size(); inicio += CodigosPorConsulta) {
            const QList<qlonglong> parte = codigos.mid(inicio, CodigosPorConsulta);
            QVariantMap params{{QStringLiteral("conta"), conta}};
            const QString marcas = zel::db::MarcadoresLista(QStringLiteral("c"), parte, params);
            // The instalments first, each found by its account and code: neither the customer's
            // other receivables nor the instalments settled before are read, whatever the server's
            // statistics say of the tables.
            Query q(conexao_);
            q.prepare(QStringLiteral(
                          "SELECT STRAIGHT_JOIN P.id, F.nome, C.historico, C.emissao, P.numero, P.vencimento, P.valor, "
                          "P.crp_nosso_numero, CT.nome AS nome_1, P.status, P.total_pago, P.data_paga, "
                          "P.crp_codigo_nosso_numero, P.juros, P.desconto, CT.ctc_mora_juros, CT.ctc_multa"
                          " FROM contas_pagar_receber_parcelas P"
                          " INNER JOIN contas_pagar_receber C ON C.id = P.id_contas_pagar_receber"
                          " INNER JOIN clientes_fornecedores_colaboradores F ON F.id = C.id_cli_for"
                          " INNER JOIN conta CT ON CT.id = P.crp_id_conta"
                          " WHERE P.status = 'Aberta' AND C.tipo = 'receita' AND P.crp_boleto = 'S'"
                          " AND P.crp_id_conta = :conta"
                          " AND P.crp_codigo_nosso_numero IS NOT NULL AND P.crp_codigo_nosso_numero IN (%1)"
                          " ORDER BY P.crp_codigo_nosso_numero, P.id")
                          .arg(marcas));
            q.bindAll(params);
            q.exec();
            while (q.next()) {
                const auto t = porCodigo.constFind(q.value(QStringLiteral("crp_codigo_nosso_numero")).toLongLong());
                if (t == porCodigo.cend())
                    continue;
                const bool liquidacao = OcorrenciaLiquidacao(t->tipo);
                const QDate& pagamento = t->pagamento;
                const QString falta = liquidacao ? pendencia(pagamento, t->recebido, hoje, q) : QString();
                const bool pago = liquidacao && falta.isEmpty();
                d.append();
                d.setValue(QStringLiteral("Selecionar"), QStringLiteral("N"));
                for (const QString& c : copiadas)
                    d.setValue(c, repetidas.contains(c) ? unico(q.value(c)) : q.value(c));
                d.setValue(QStringLiteral("data_pagamento"), pagamento.isValid() ? QVariant(pagamento) : QVariant());
                d.setValue(QStringLiteral("valor_pagamento"), t->recebido);
                d.setValue(QStringLiteral("ocorrencia"), descricoes.value(int(t->tipo)));
                d.setValue(QStringLiteral("pago"), pago ? QStringLiteral("S") : QStringLiteral("N"));
                d.setValue(QStringLiteral("pendencia"), falta);
                d.post();
                if (pago)
                    ++pagos_;
                if (!falta.isEmpty())
                    ++pendentes_;
            }
        }
        d.first();
    } catch (const zel::ui::SilentAbort&) {
        criarLista();
        carregado_ = false;
        return false;
    } catch (const std::exception& e) {
        criarLista();
        carregado_ = false;
        Dialogs::instance().error(QStringLiteral("Não foi possível ler as parcelas do arquivo. Motivo: ") + motivo(e));
        return false;
    }
    carregado_ = true;
    QString texto = QStringLiteral("Boletos importados com sucesso!");
    if (pendentes_ > 0)
        texto += QStringLiteral("\nParcelas pagas que não serão baixadas por divergência de data ou valor: %1 "
                                "(veja a coluna Pendência).")
                     .arg(pendentes_);
    Dialogs::instance().information(texto);
    return true;
}

int TRetornoBancario::Baixar()
{
    baixadas_ = 0;
    ignoradas_ = 0;
    const QString prefixo = QStringLiteral("Não foi possível atualizar o recebimento das contas. Motivo: ");
    if (!carregado_ || !ContasReceber->active()) {
        Dialogs::instance().warning(prefixo + QStringLiteral("nenhum arquivo de retorno foi carregado."));
        return -1;
    }
    QList<TBoletosReceber::BaixaRetorno> baixas;
    const DataSet& d = *ContasReceber;
    for (int i = 0; i < d.recordCount(); ++i) {
        if (d.valueAt(i, QStringLiteral("pago")).toString() != QLatin1String("S"))
            continue;
        // only rows whose date and amount were found sound when the file was read
        baixas.push_back({d.valueAt(i, QStringLiteral("id")).toInt(), d.valueAt(i, QStringLiteral("valor_pagamento")).toDouble(),
                          d.valueAt(i, QStringLiteral("data_pagamento")).toDate()});
    }
    const QString pendentes = pendentes_ > 0
        ? QStringLiteral("\nParcelas não baixadas por divergência de data ou valor: %1 (veja a coluna Pendência).")
              .arg(pendentes_)
        : QString();
    if (baixas.isEmpty()) {
        ignoradas_ = titulos_;
        Dialogs::instance().warning(
            QStringLiteral("Nenhuma parcela foi baixada: o arquivo não traz pagamento de boleto em aberto. "
                           "Títulos ignorados: %1.")
                .arg(ignoradas_)
            + pendentes);
        return 0;
    }
    int jaBaixadas = 0;
    try {
        // Still open: one settled meanwhile (another window, another user) stays as it is.
        zel::db::runUnit(conexao_,
                         [&] { jaBaixadas = rotinas_.AtualizarContasPagarRetorno(baixas, StatusParcela::BancoPaga); });
    } catch (const zel::ui::SilentAbort&) {
        return -1;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(prefixo + motivo(e));
        return -1;
    }
    baixadas_ = int(baixas.size()) - jaBaixadas;
    ignoradas_ = titulos_ - baixadas_;
    carregado_ = false;
    QString texto = QStringLiteral("Parcelas pagas com sucesso!\nParcelas baixadas: %1. Títulos do arquivo ignorados: %2.")
                        .arg(baixadas_)
                        .arg(ignoradas_);
    if (jaBaixadas > 0)
        texto += QStringLiteral("\nParcelas já baixadas por outro usuário, mantidas como estavam: %1.").arg(jaBaixadas);
    texto += pendentes;
    if (baixadas_ == 0) {
        Dialogs::instance().warning(QStringLiteral("Nenhuma parcela foi baixada.") + texto.mid(texto.indexOf(QLatin1Char('\n'))));
        return 0;
    }
    Dialogs::instance().information(texto);
    return baixadas_;
}

} // namespace vorq
