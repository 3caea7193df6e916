// The note-level groups of the NF-e built from a note: totals (the sums of the items as the note
// carries them), transport, billing, additional information, export and purchase.
#include "app/util_conversores.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "nfe_console/montar_nfe_interno.h"

using namespace vorq;

namespace zel::nfe_console {

namespace {

// An item amount at the cents the note carries it with, rounded once (half away from zero) from
// the four places the column keeps; the item takes that amount too. The totals add these up, so
// each total is the sum of its items as written: the authority refuses a total that differs from
// that sum, and summing the four places (2.675 + 1.005 + 10.045 = 13.725, written 13.73) would
// not give the items' 2.68 + 1.01 + 10.05 = 13.74.
Currency Centavos(Currency& valor)
{
    valor = valor.Valor().Arredondada(2);
    return valor;
}

} // namespace

void MontagemNFe::PreencherTotais(TNFe& NFe)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    TICMSTot& t = NFe.Total.ICMSTot;
    t = TICMSTot{};
    const bool issqn = dm.PossuiISSQN(Identificador);
    if (issqn)
        NFe.Total.ISSQNtot = TISSQNtot{};
    TISSQNtot& s = NFe.Total.ISSQNtot;
    Currency vISSQN;
    // The items come in the order of the items query, which still tells the service items apart.
    I->first();
    for (int k = 0; k < NFe.Det.Count(); ++k, I->next()) {
        TProd& p = NFe.Det[k].Prod;
        TImposto& m = NFe.Det[k].Imposto;
        t.vBC += Centavos(m.ICMS.vBC);
        t.vICMS += Centavos(m.ICMS.vICMS);
        t.vICMSDeson += Centavos(m.ICMS.vICMSDeson);
        t.vBCST += Centavos(m.ICMS.vBCST);
        t.vST += Centavos(m.ICMS.vICMSST);
        t.vProd += Centavos(p.vProd);
        t.vFrete += Centavos(p.vFrete);
        t.vSeg += Centavos(p.vSeg);
        t.vDesc += Centavos(p.vDesc);
        t.vII += Centavos(m.II.vII);
        t.vIPI += Centavos(m.IPI.vIPI);
        t.vPIS += Centavos(m.PIS.vPIS);
        t.vCOFINS += Centavos(m.COFINS.vCOFINS);
        t.vOutro += Centavos(p.vOutro);
        t.vFCPUFDest += Centavos(m.ICMSUFDest.vFCPUFDest);
        t.vICMSUFDest += Centavos(m.ICMSUFDest.vICMSUFDest);
        t.vICMSUFRemet += Centavos(m.ICMSUFDest.vICMSUFRemet);
        vISSQN += Centavos(m.ISSQN.vISSQN);
        if (!P->isEmpty())
            t.vTotTrib += Centavos(m.vTotTrib);
        if (issqn && !I->eof() && Inteiro(*I, "NFI_TIPO_TRIBUTACAO") == 1) {
            // Amounts already at cents above.
            s.vServ += p.vProd;
            s.vISS += m.ISSQN.vISSQN;
            s.vPIS += m.PIS.vPIS;
            s.vCOFINS += m.COFINS.vCOFINS;
            s.vBC += Centavos(m.ISSQN.vBC);
            s.vDeducao += Centavos(m.ISSQN.vDeducao);
            s.vOutro += Centavos(m.ISSQN.vOutro);
            s.vDescIncond += Centavos(m.ISSQN.vDescIncond);
            s.vDescCond += Centavos(m.ISSQN.vDescCond);
            s.vISSRet += Centavos(m.ISSQN.vISSRet);
        }
    }
    // The note total: products - discount + substitution ICMS + freight + insurance + other + II +
    // IPI + ISSQN.
    t.vNF = t.vProd.Valor() - t.vDesc.Valor() + t.vST.Valor() + t.vFrete.Valor() + t.vSeg.Valor() +
            t.vOutro.Valor() + t.vII.Valor() + t.vIPI.Valor() + vISSQN.Valor();
    if (issqn) {
        s.dCompet = DataHora(*N, "NFE_DCOMPET");
        s.cRegTrib = TUtil::GetRegTribISSQN(Inteiro(*N, "NFE_CREGTRIB"));
    }
    // The split of the approximate taxes for the additional information.
    if (!P->isEmpty() && Texto(*P, "PNF_CLASSIFICACAO_VALOR") != QLatin1String("I")) {
        auto h = dm.GetNFeCabecalhoTribAprox(Identificador, Texto(*E, "EMP_UF"));
        if (!h->isEmpty()) {
            FederalNota = Real(*h, "FEDERAL");
            EstadualNota = Real(*h, "ESTADUAL");
            MunicipalNota = Real(*h, "MUNICIPAL");
        }
    }

    if (Sim(*N, "NFE_POSSUI_RETENCAO")) {
        TretTrib& r = NFe.Total.retTrib;
        r.vRetPIS = Valor4(*N, "NFE_VRETPIS");
        r.vRetCOFINS = Valor4(*N, "NFE_VRETCOFINS");
        r.vRetCSLL = Valor4(*N, "NFE_VRETCSLL");
        r.vBCIRRF = Valor4(*N, "NFE_VBCIRRF");
        r.vIRRF = Valor4(*N, "NFE_VIRRF");
        r.vBCRetPrev = Valor4(*N, "NFE_VBCRETPREV");
        r.vRetPrev = Valor4(*N, "NFE_VRETPREV");
    }
}

void MontagemNFe::PreencherTransporte(TNFe& NFe)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    TTransp& tr = NFe.Transp;
    bool ok = false;
    tr.modFrete = StrParaModalidadeFrete(ok, Texto(*N, "NFE_TRANSP_MODFRETE"));
    if (!Texto(*N, "NFE_TRANSP_PRT_ID").isEmpty()) {
        auto c = dm.GetTransportadora(Inteiro(*N, "NFE_TRANSP_PRT_ID"));
        if (!c->isEmpty()) {
            tr.Transporta.CNPJCPF = Texto(*c, "PRT_CNPJ_CPF");
            tr.Transporta.xNome = Texto(*c, "PRT_FANTASIA");
            tr.Transporta.IE = Texto(*c, "PRT_IE");
            tr.Transporta.xEnder = Texto(*c, "PRT_LOGRADOURO");
            tr.Transporta.xMun = Texto(*c, "PRT_MUNICIPIO");
            tr.Transporta.UF = Texto(*c, "PRT_ESTADO");
        }
    }
    if (Sim(*N, "NFE_RETTRANSP_VSERV_POSSUI")) {
        tr.retTransp.vServ = Valor4(*N, "NFE_RETTRANSP_VSERV");
        tr.retTransp.vBCRet = Valor4(*N, "NFE_RETTRANSP_VBCRET");
        tr.retTransp.pICMSRet = Valor4(*N, "NFE_RETTRANSP_PICMSRET");
        tr.retTransp.vICMSRet = Valor4(*N, "NFE_RETTRANSP_VICMSRET");
        tr.retTransp.CFOP = Texto(*N, "NFE_RETTRANSP_CFOP");
        tr.retTransp.cMunFG = Inteiro(*N, "NFE_RETTRANSP_CMUNFG");
    }
    tr.veicTransp.placa = Texto(*N, "NFE_VEICTRANSP_PLACA");
    tr.veicTransp.UF = Texto(*N, "NFE_VEICTRANSP_UF");
    tr.veicTransp.RNTC = Texto(*N, "NFE_VEICTRANSP_RNTC");
    if (Sim(*N, "NFE_REBOQUE_POSSUI")) {
        TreboqueCollectionItem& r = tr.Reboque.Add();
        r.placa = Texto(*N, "NFE_REBOQUE_PLACA");
        r.UF = Texto(*N, "NFE_REBOQUE_UF");
        r.RNTC = Texto(*N, "NFE_REBOQUE_RNTC");
    }
    if (Sim(*N, "NFE_VOL_POSSUI")) {
        TVolCollectionItem& v = tr.Vol.Add();
        v.qVol = Inteiro(*N, "NFE_VOL_QVOL");
        v.esp = Texto(*N, "NFE_VOL_ESP");
        v.marca = Texto(*N, "NFE_VOL_MARCA");
        v.nVol = Texto(*N, "NFE_VOL_NVOL");
        v.pesoL = Valor4(*N, "NFE_VOL_PESOL");
        v.pesoB = Valor4(*N, "NFE_VOL_PESOB");
        auto l = dm.GetNotaFiscalVolumeLote(Identificador);
        for (l->first(); !l->eof(); l->next())
            v.Lacres.Add().nLacre = Texto(*l, "NFL_NLACRE");
    }
}

void MontagemNFe::PreencherCobranca(TNFe& NFe)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    auto f = dm.GetFinanceiroNFE(Identificador);
    const int indPag = Inteiro(*N, "NFE_INDPAG");
    if ((indPag != 1 && indPag != 2) || f->isEmpty())
        return;
    const QString numero = Texto(*N, "NFE_NNF");
    NFe.Cobr.Fat.nFat = numero;
    NFe.Cobr.Fat.vOrig = Valor4(*f, "VALOR");
    NFe.Cobr.Fat.vDesc = 0;
    NFe.Cobr.Fat.vLiq = Valor4(*f, "VALOR");
    auto u = dm.GetFinanceiroNFEDuplicatas(Identificador);
    for (u->first(); !u->eof(); u->next()) {
        TDupCollectionItem& d = NFe.Cobr.Dup.Add();
        d.nDup = numero + QStringLiteral(".") + Texto(*u, "numero");
        d.dVenc = DataHora(*u, "vencimento");
        d.vDup = Valor4(*u, "VALOR");
    }
}

void MontagemNFe::PreencherInformacoesAdicionais(TNFe& NFe)
{
    // The text typed in the note and each sentence the system adds are separate entries: ';'
    // ends a line in the XML (as the writer writes a line break) and on the DANFE.
    QStringList partes{Texto(*N, "NFE_NFCPL")};
    const QString tipoTributos = Texto(*P, "PNF_TIPO_VALOR_TOTAL_TRIBUTOS");
    if (tipoTributos == QLatin1String("T") || tipoTributos == QLatin1String("D")) {
        if (Texto(*P, "PNF_CLASSIFICACAO_VALOR") == QLatin1String("I")) {
            partes << QStringLiteral("Total aproximado de tributos federais, estaduais e municipais: R$ ") +
                          Formatar2(NFe.Total.ICMSTot.vTotTrib) + QStringLiteral(".");
        } else {
            QString t = QStringLiteral("Valor aprox. dos trib.: Fed. R$ ") + Formatar2(FederalNota);
            if (EstadualNota > 0)
                t += QStringLiteral(", Est. R$ ") + Formatar2(EstadualNota);
            if (MunicipalNota > 0)
                t += QStringLiteral(", Mun. R$ ") + Formatar2(MunicipalNota);
            partes << t + QStringLiteral(" Fonte: IBPT");
        }
    }
    switch (NFe.Emit.CRT) {
    case crtSimplesExcessoReceita:
        partes << QStringLiteral("Documento emitido por ME ou EPP optante pelo Simples Nacional. "
                                 "Estabelecimento impedido de recolher o ICMS/ISS pelo Simples Nacional, nos termo do "
                                 "§ 1º do Art. 20 da LC 123/2006. Não gera direito a crédito fiscal de IPI.");
        break;
    case crtSimplesNacional:
        if (NFe.Ide.finNFe != fnDevolucao && NFe.Ide.tpNF == tnSaida) {
            QString t = QStringLiteral("Documento emitido por ME ou EPP optante pelo Simples Nacional. Não gera direito a "
                                       "crédito fiscal de IPI.");
            if (AliquotaCreditoSN > 0)
                t += QStringLiteral(" Permite o aproveitamento do crédito de ICMS no valor de %1 carrespondente à "
                                    "alíquota de %2, nos termos do art. 23 da lei complementar Nº 123, DE 2006")
                         .arg(QStringLiteral("R$ ") + Formatar2(ValorCreditoSN),
                              Formatar2(AliquotaCreditoSN) + QStringLiteral("%"));
            partes << t;
        }
        break;
    default:
        break;
    }
    QStringList entradas;
    for (const QString& p : partes)
        if (const QString t = p.trimmed(); !t.isEmpty())
            entradas << t;
    NFe.InfAdic.infCpl = entradas.join(QLatin1Char(';'));
    NFe.InfAdic.infAdFisco = Texto(*N, "NFE_INFADFISCO");

    auto r2 = DMManutencaoFiscal().GetFinanceiroNFEProcesso(Identificador);
    for (r2->first(); !r2->eof(); r2->next()) {
        TprocRefCollectionItem& p = NFe.InfAdic.procRef.Add();
        p.nProc = Texto(*r2, "NFP_NPROC");
        p.indProc = TUtil::GetIndicadorProcesso(Inteiro(*r2, "NFP_INDPROC"));
    }

    NFe.exporta.UFembarq = Texto(*N, "NFE_EXPORTA_UFEMBARQ");
    NFe.exporta.xLocEmbarq = Texto(*N, "NFE_EXPORTA_XLOCEMBARQ");
    NFe.compra.xNEmp = Texto(*N, "NFE_COMPRA_XNEMP");
    NFe.compra.xPed = Texto(*N, "NFE_COMPRA_XPED");
    NFe.compra.xCont = Texto(*N, "NFE_COMPRA_XCONT");
}

} // namespace zel::nfe_console
