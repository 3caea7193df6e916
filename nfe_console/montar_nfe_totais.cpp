// The note-level groups of the NF-e built from a note: totals (the sums of the items as the note
// carries them), transport, billing, additional information, export and purchase.
#include "app/util_conversores.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/valores_nota.h"
#include "nfe_console/montar_nfe_interno.h"

using namespace vorq;

namespace zel::nfe_console {

namespace {

// An amount of the document beside the same amount as the note's shared rules know it.
struct ParValor {
    Currency* documento;
    zel::fiscal::Moeda* valor;
};

} // namespace

// Each item amount is taken at the cents the note carries it with, once, and the item keeps that
// amount; the totals add those up (fiscal/valores_nota.h), so each total is the sum of its items as
// written, as the authority checks, and the same the rest of the program shows for the note.
void MontagemNFe::PreencherTotais(TNFe& NFe)
{
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    bool issqn = false;
    zel::fiscal::TotaisNF totais;
    // The items come in the order of the items query, whose rows tell the service items apart by
    // the one test the item groups were written by (zel::fiscal::ItemServico).
    I->first();
    for (int k = 0; k < NFe.Det.Count(); ++k, I->next()) {
        TProd& p = NFe.Det[k].Prod;
        TImposto& m = NFe.Det[k].Imposto;
        zel::fiscal::ValoresItemNF v;
        v.Servico = !I->eof() && zel::fiscal::ItemServico(*I);
        v.Total = p.IndTot != itNaoSomaTotalNFe;
        v.DeduzDeson = m.ICMS.indDeduzDeson != QLatin1String("0");
        issqn = issqn || v.Servico;
        const ParValor pares[] = {
            {&p.vProd, &v.vProd},
            {&p.vDesc, &v.vDesc},
            {&p.vFrete, &v.vFrete},
            {&p.vSeg, &v.vSeg},
            {&p.vOutro, &v.vOutro},
            {&m.IPI.vIPI, &v.vIPI},
            {&m.PIS.vPIS, &v.vPIS},
            {&m.COFINS.vCOFINS, &v.vCOFINS},
            {&m.vTotTrib, &v.vTotTrib},
            {&m.ICMS.vBC, &v.vBC},
            {&m.ICMS.vICMS, &v.vICMS},
            {&m.ICMS.vICMSDeson, &v.vICMSDeson},
            {&m.ICMS.vFCP, &v.vFCP},
            {&m.ICMS.vFCPST, &v.vFCPST},
            {&m.ICMS.vFCPSTRet, &v.vFCPSTRet},
            {&NFe.Det[k].vIPIDevol, &v.vIPIDevol},
            {&m.ICMS.vBCST, &v.vBCST},
            {&m.ICMS.vICMSST, &v.vST},
            {&m.ICMSUFDest.vFCPUFDest, &v.vFCPUFDest},
            {&m.ICMSUFDest.vICMSUFDest, &v.vICMSUFDest},
            {&m.ICMSUFDest.vICMSUFRemet, &v.vICMSUFRemet},
            {&m.II.vII, &v.vII},
            {&m.ISSQN.vBC, &v.vBCISS},
            {&m.ISSQN.vISSQN, &v.vISS},
            {&m.ISSQN.vDeducao, &v.vDeducao},
            {&m.ISSQN.vOutro, &v.vOutroISS},
            {&m.ISSQN.vDescIncond, &v.vDescIncond},
            {&m.ISSQN.vDescCond, &v.vDescCond},
            {&m.ISSQN.vISSRet, &v.vISSRet},
        };
        for (const ParValor& par : pares)
            *par.valor = par.documento->Valor();
        v.ComoEscritos();
        for (const ParValor& par : pares)
            *par.documento = *par.valor;
        totais.Somar(v);
    }

    TICMSTot& t = NFe.Total.ICMSTot;
    t = TICMSTot{};
    const ParValor icms[] = {
        {&t.vBC, &totais.vBC},           {&t.vICMS, &totais.vICMS},         {&t.vICMSDeson, &totais.vICMSDeson},
        {&t.vBCST, &totais.vBCST},       {&t.vST, &totais.vST},             {&t.vProd, &totais.vProd},
        {&t.vFrete, &totais.vFrete},     {&t.vSeg, &totais.vSeg},           {&t.vDesc, &totais.vDesc},
        {&t.vII, &totais.vII},           {&t.vIPI, &totais.vIPI},           {&t.vPIS, &totais.vPIS},
        {&t.vCOFINS, &totais.vCOFINS},   {&t.vOutro, &totais.vOutro},       {&t.vFCPUFDest, &totais.vFCPUFDest},
        {&t.vICMSUFDest, &totais.vICMSUFDest}, {&t.vICMSUFRemet, &totais.vICMSUFRemet},
        {&t.vTotTrib, &totais.vTotTrib}, {&t.vFCP, &totais.vFCP},  {&t.vFCPST, &totais.vFCPST},
        {&t.vFCPSTRet, &totais.vFCPSTRet}, {&t.vIPIDevol, &totais.vIPIDevol}, {&t.vNF, &totais.vNF}};
    for (const ParValor& par : icms)
        *par.documento = *par.valor;
    if (issqn) {
        TISSQNtot& s = NFe.Total.ISSQNtot;
        s = TISSQNtot{};
        const ParValor servicos[] = {
            {&s.vServ, &totais.vServ},   {&s.vBC, &totais.vBCISS},          {&s.vISS, &totais.vISS},
            {&s.vPIS, &totais.vPISServ}, {&s.vCOFINS, &totais.vCOFINSServ}, {&s.vDeducao, &totais.vDeducao},
            {&s.vOutro, &totais.vOutroISS}, {&s.vDescIncond, &totais.vDescIncond},
            {&s.vDescCond, &totais.vDescCond}, {&s.vISSRet, &totais.vISSRet}};
        for (const ParValor& par : servicos)
            *par.documento = *par.valor;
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
            tr.Transporta.CNPJCPF = vorq::SemMarcas(Texto(*c, "PRT_CNPJ_CPF"));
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
    // From layout 3.10 the writer takes the exit's state and place by these names: the ones above
    // alone left an export note without its group.
    NFe.exporta.UFSaidaPais = NFe.exporta.UFembarq;
    NFe.exporta.xLocExporta = NFe.exporta.xLocEmbarq;
    NFe.compra.xNEmp = Texto(*N, "NFE_COMPRA_XNEMP");
    NFe.compra.xPed = Texto(*N, "NFE_COMPRA_XPED");
    NFe.compra.xCont = Texto(*N, "NFE_COMPRA_XCONT");
}

} // namespace zel::nfe_console
