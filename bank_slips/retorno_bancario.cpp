#include "bank_slips/retorno_bancario.h"

#include "bank_slips/util_boleto.h"
#include "financial/status_parcela.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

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

QDate dataPagamento(const TVorqTitulo& t)
{
    if (t.DataOcorrencia.isValid())
        return t.DataOcorrencia;
    if (t.DataCredito.isValid())
        return t.DataCredito;
    return QDate::currentDate();
}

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
    try {
        const int conta = Conta.toInt();
        const QString cedente =
            Query::scalar(QStringLiteral("SELECT CTC_CODIGO_CEDENTE FROM conta WHERE id = :id"),
                          {{QStringLiteral("id"), conta}}, conexao_)
                .toString();
        const TVorqTipoCobranca banco = TUtil::GetBanco(rotinas_.GetBancoPorConta(conta).trimmed());
        boleto_.ListadeBoletos().Clear();
        boleto_.NomeArqRetorno = Arquivo;
        boleto_.Cedente().Convenio = cedente;
        boleto_.LeCedenteRetorno = true;
        boleto_.Banco().setTipoCobranca(banco);
        QFile f(Arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw EVorqBoleto(QStringLiteral("O arquivo não existe. Favor verificar."));
        boleto_.LerRetorno(&f);
    } catch (const zel::ui::SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        Dialogs::instance().error(motivo(e));
        return false;
    }
    const TListadeBoletos& lista = boleto_.ListadeBoletos();
    if (lista.Count() == 0) {
        Dialogs::instance().information(QStringLiteral("Não existe nenhum boleto neste arquivo. Favor verificar."));
        return false;
    }

    // the titles by nosso-número code; a code repeated in the file keeps its paying title
    QHash<qlonglong, const TVorqTitulo*> porCodigo;
    for (const auto& t : lista) {
        const qlonglong c = codigo(*t);
        if (c <= 0)
            continue;
        const TVorqTitulo* antes = porCodigo.value(c);
        if (!antes || (!OcorrenciaLiquidacao(antes->OcorrenciaOriginal.Tipo) && OcorrenciaLiquidacao(t->OcorrenciaOriginal.Tipo)))
            porCodigo.insert(c, t.get());
    }
    criarLista();
    ContasReceber->createDataSet();
    titulos_ = lista.Count();
    pagos_ = 0;
    if (!porCodigo.isEmpty()) {
        // the codes are bound one by one
        QStringList marcas;
        QVariantMap params;
        int i = 0;
        for (auto it = porCodigo.cbegin(); it != porCodigo.cend(); ++it, ++i) {
            marcas << QStringLiteral(":c%1").arg(i);
            params.insert(QStringLiteral("c%1").arg(i), it.key());
        }
        Query q(conexao_);
        q.prepare(QStringLiteral(
                      "SELECT P.id, F.nome, C.historico, C.emissao, P.numero, P.vencimento, P.valor, P.crp_nosso_numero, "
                      "CT.nome AS nome_1, P.status, P.total_pago, P.data_paga, P.crp_codigo_nosso_numero"
                      " FROM contas_pagar_receber C"
                      " INNER JOIN contas_pagar_receber_parcelas P ON C.id = P.id_contas_pagar_receber"
                      " INNER JOIN clientes_fornecedores_colaboradores F ON F.id = C.id_cli_for"
                      " INNER JOIN conta CT ON CT.id = P.crp_id_conta"
                      " WHERE P.status = 'Aberta' AND C.tipo = 'receita' AND P.crp_boleto = 'S'"
                      " AND P.crp_codigo_nosso_numero IS NOT NULL AND P.crp_codigo_nosso_numero IN (%1)"
                      " ORDER BY P.crp_codigo_nosso_numero, P.id")
                      .arg(marcas.join(QLatin1Char(','))));
        q.bindAll(params);
        q.exec();
        DataSet& d = *ContasReceber;
        while (q.next()) {
            const TVorqTitulo* t = porCodigo.value(q.value(QStringLiteral("crp_codigo_nosso_numero")).toLongLong());
            if (!t)
                continue;
            const bool pago = OcorrenciaLiquidacao(t->OcorrenciaOriginal.Tipo);
            d.append();
            d.setValue(QStringLiteral("Selecionar"), QStringLiteral("N"));
            for (const char* c : {"id", "nome", "historico", "emissao", "vencimento", "numero", "valor", "crp_nosso_numero",
                                  "nome_1", "status", "total_pago", "data_paga"})
                d.setValue(QString::fromLatin1(c), q.value(QString::fromLatin1(c)));
            d.setValue(QStringLiteral("data_pagamento"), dataPagamento(*t));
            d.setValue(QStringLiteral("valor_pagamento"), t->ValorRecebido);
            d.setValue(QStringLiteral("ocorrencia"), t->OcorrenciaOriginal.Descricao());
            d.setValue(QStringLiteral("pago"), pago ? QStringLiteral("S") : QStringLiteral("N"));
            d.post();
            if (pago)
                ++pagos_;
        }
        d.first();
    }
    carregado_ = true;
    Dialogs::instance().information(QStringLiteral("Boletos importados com sucesso!"));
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
    struct Baixa {
        int id;
        double valor;
        QDate data;
    };
    QList<Baixa> baixas;
    const DataSet& d = *ContasReceber;
    for (int i = 0; i < d.recordCount(); ++i) {
        if (d.valueAt(i, QStringLiteral("pago")).toString() != QLatin1String("S"))
            continue;
        const double recebido = d.valueAt(i, QStringLiteral("valor_pagamento")).toDouble();
        baixas.push_back({d.valueAt(i, QStringLiteral("id")).toInt(),
                          recebido > 0 ? recebido : d.valueAt(i, QStringLiteral("valor")).toDouble(),
                          d.valueAt(i, QStringLiteral("data_pagamento")).toDate()});
    }
    if (baixas.isEmpty()) {
        ignoradas_ = titulos_;
        Dialogs::instance().warning(
            QStringLiteral("Nenhuma parcela foi baixada: o arquivo não traz pagamento de boleto em aberto. "
                           "Títulos ignorados: %1.")
                .arg(ignoradas_));
        return 0;
    }
    try {
        zel::db::runUnit(conexao_, [&] {
            for (const Baixa& b : baixas)
                rotinas_.AtualizarContasPagar(b.id, b.valor, b.data, StatusParcela::BancoPaga);
        });
    } catch (const zel::ui::SilentAbort&) {
        return -1;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(prefixo + motivo(e));
        return -1;
    }
    baixadas_ = int(baixas.size());
    ignoradas_ = titulos_ - baixadas_;
    carregado_ = false;
    Dialogs::instance().information(QStringLiteral("Parcelas pagas com sucesso!\nParcelas baixadas: %1. "
                                                   "Títulos do arquivo ignorados: %2.")
                                        .arg(baixadas_)
                                        .arg(ignoradas_));
    return baixadas_;
}

} // namespace vorq
