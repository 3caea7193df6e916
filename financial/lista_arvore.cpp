#include "financial/lista_arvore.h"

#include "app/core/sistema_global.h"
#include "app/formatacao.h"

namespace zel::financeiro {

using texto::Moeda;

ClasseStatus ClasseDoStatus(const QString& s)
{
    if (s == "Aberta" || s == "Reembolso")
        return ClasseStatus::Aberta;
    if (s == "Banco Reem Paga" || s == "Reembolso Paga" || s == "Banco Paga" || s == "Paga" || s == "26" || s == "10")
        return ClasseStatus::Paga;
    if (s == "Cancelado NF" || s == "9" || s == "12" || s == "13" || s == "19" || s == "30")
        return ClasseStatus::Inativa;
    if (s == "20")
        return ClasseStatus::CustodiaAberta;
    if (s == "23")
        return ClasseStatus::CustodiaPaga;
    return ClasseStatus::Nenhuma;
}

Pintura PinturaDe(const QString& f)
{
    Pintura p;
    if (f == fonte::Conta) {
        p = {true, false, false, CorRGB(153, 255, 102), true};
    } else if (f == fonte::ContaVenceHoje) {
        p = {true, false, false, CorRGB(255, 255, 153), true};
    } else if (f == fonte::ContaVencida) {
        p = {true, false, false, CorRGB(255, 117, 117), true};
    } else if (f == fonte::Vencida) {
        p = {false, true, false, CorRGB(255, 117, 117), false};
    } else if (f == fonte::VenceHoje) {
        p = {false, true, false, CorRGB(255, 255, 153), false};
    } else if (f == fonte::Parcela) {
        p = {false, true, false, CorRGB(153, 255, 102), false};
    } else if (f == fonte::Inativa) {
        p.textoCinza = true;
    }
    return p;
}

QString ResumoTiposDocumento(const QStringList& nomes)
{
    QStringList vistos;
    for (const QString& n : nomes) {
        if (vistos.size() == 3)
            break;
        if (vistos.contains(n))
            continue;
        vistos << (vistos.size() == 2 ? QStringLiteral("Outros") : n);
    }
    return vistos.join(QStringLiteral(", "));
}

namespace {
QString Simples(double v) { return Moeda::DeDouble(v).Texto(2, false); }
QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QString Dinheiro(double v) { return FloatToMoeda(v); }
}

void MontadorLista::Conta(const ContaLinha& c)
{
    NoConta n;
    TTreeData& d = n.conta;
    d.F_ID = QString::number(c.id);
    d.F_Numero = c.numero;
    d.F_ReceberDe = c.nomeCliFor;
    d.F_obs = c.historico;
    if (tipo_ == TipoConta::Pagar)
        d.F_Centro_Custo = c.centroCusto;
    d.F_Fonte = fonte::Conta;
    if (c.unica) {
        d.F_Vencimento = Data(c.vencimento);
        if (c.dataPaga.isValid())
            d.F_DataPaga = Data(c.dataPaga.date());
        d.F_Valor_Apagar = Simples(c.valor);
        d.F_Valor_Pago = Simples(c.totalPago);
    }
    nos_.push_back(n);
    docs_.clear();
    ultimaClasse_.clear();
}

void MontadorLista::Parcela(const ParcelaLinha& p)
{
    if (nos_.isEmpty())
        return;
    NoConta& no = nos_.last();
    TTreeData d;
    d.F_ID = QString::number(p.idConta);
    d.F_TipoConta = p.documento;
    d.F_Vencimento = Data(p.vencimento);
    d.F_Numero = QString::number(p.numero);
    if (!p.numeroAss.trimmed().isEmpty())
        d.F_Numero += QStringLiteral(" (") + p.numeroAss + QStringLiteral(") ");
    d.F_obs = p.obs;
    d.F_Status = TSistema_Global::GetST_Label(p.status);
    docs_ << p.documento;

    switch (ClasseDoStatus(p.status)) {
    case ClasseStatus::Aberta:
        d.F_Valor_Apagar = Dinheiro(p.valor);
        d.F_Saldo = QStringLiteral("0");
        d.F_Fonte = fonte::Parcela;
        aberto_ += Moeda::DeDouble(p.valor);
        if (p.vencimento.isValid() && p.vencimento < hoje_) {
            d.F_Fonte = fonte::Vencida;
            no.conta.F_Fonte = fonte::ContaVencida;
        } else if (p.vencimento == hoje_) {
            d.F_Fonte = fonte::VenceHoje;
            if (no.conta.F_Fonte != fonte::ContaVencida)
                no.conta.F_Fonte = fonte::ContaVenceHoje;
        }
        ultimaClasse_ = QStringLiteral("Aberta");
        break;
    case ClasseStatus::Paga:
        d.F_Valor_Apagar = Dinheiro(p.valor);
        d.F_Valor_Pago = Dinheiro(p.totalPago);
        d.F_Saldo = Dinheiro((Moeda::DeDouble(p.totalPago) - Moeda::DeDouble(p.valor)).ParaDouble());
        if (p.dataPaga.isValid())
            d.F_DataPaga = Data(p.dataPaga.date());
        pago_ += Moeda::DeDouble(p.totalPago);
        if (p.idContaMultiplo > 0)
            d.F_ReceberDe = (tipo_ == TipoConta::Pagar ? QStringLiteral("Repassado de:") : QStringLiteral("Repassado P/:"))
                + p.nomeRepasse;
        d.F_Fonte = fonte::Parcela;
        ultimaClasse_ = QStringLiteral("Paga");
        break;
    case ClasseStatus::Inativa:
        d.F_Valor_Apagar = Dinheiro(p.valor);
        if (p.totalPago > 0) {
            d.F_Valor_Pago = Dinheiro(p.totalPago);
            d.F_Saldo = Dinheiro((Moeda::DeDouble(p.totalPago) - Moeda::DeDouble(p.valor)).ParaDouble());
        } else {
            d.F_Saldo = Dinheiro(0);
        }
        if (p.dataPaga.isValid())
            d.F_DataPaga = Data(p.dataPaga.date());
        d.F_Fonte = fonte::Inativa;
        break;
    default:
        break;
    }
    no.parcelas.push_back(d);
}

void MontadorLista::Concluir()
{
    if (nos_.isEmpty())
        return;
    TTreeData& c = nos_.last().conta;
    c.F_Status = ultimaClasse_;
    c.F_TipoConta = ResumoTiposDocumento(docs_);
}

QString TotaisLabel(TipoConta t, Moeda aberto, Moeda pago)
{
    const bool pagar = t == TipoConta::Pagar;
    return (pagar ? QStringLiteral("Total a Pagar R$ ") : QStringLiteral("Total a Receber R$ "))
        + FloatToMoeda(aberto.ParaDouble())
        + (pagar ? QStringLiteral("        Total Paga R$ ") : QStringLiteral("        Total Recebido R$ "))
        + FloatToMoeda(pago.ParaDouble()) + QStringLiteral("      Saldo R$ ")
        + FloatToMoeda((pago - aberto).ParaDouble());
}

QString MontadorLista::TotaisLabel() const { return financeiro::TotaisLabel(tipo_, aberto_, pago_); }

} // namespace zel::financeiro
