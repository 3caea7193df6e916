// NF-e XML writer: totals, transport, billing, payment and closing groups.
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_model/toolkit_bridge.h"

namespace {
const QString MSG_INVALIDO = QStringLiteral("Conteúdo inválido");
const QString DESC_UF = QStringLiteral("Sigla da UF");
QString MaxOcorr(int n)
{
    return QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") + QString::number(n);
}
// Trimmed of blanks and control characters at both ends.
QString Aparar(const QString& s)
{
    int a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 32)
        ++a;
    while (b > a && s[b - 1].unicode() <= 32)
        --b;
    return s.mid(a, b - a);
}
} // namespace

void TNFeW::GerarTotal()
{
    const bool v310 = Ver() >= 3.10, v4 = Ver() >= 4.00;
    const TICMSTot& t = FNFe.Total.ICMSTot;
    Grupo(QStringLiteral("total"), QStringLiteral("W01"));
    Grupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    auto v = [&](const char* id, const char* tag, int occ, double val, const QString& desc) {
        Dec(2, QLatin1String(id), QLatin1String(tag), 1, 15, occ, val, desc);
    };
    v("W03", "vBC", 1, t.vBC, QStringLiteral("Valor da BC do ICMS"));
    v("W04", "vICMS", 1, t.vICMS, QStringLiteral("Valor do ICMS"));
    if (v310) {
        v("W04a", "vICMSDeson", 1, t.vICMSDeson, QStringLiteral("Valor do ICMS Desoneração"));
        v("W04c", "vFCPUFDest", 1, t.vFCPUFDest, QStringLiteral("Valor do ICMS"));
        v("W04e", "vICMSUFDest", 0, t.vICMSUFDest, QStringLiteral("Valor do ICMS"));
        v("W04g", "vICMSUFRemet", 0, t.vICMSUFRemet, QStringLiteral("Valor do ICMS"));
    }
    if (v4)
        v("W04h", "vFCP", 1, t.vFCP, QStringLiteral("Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"));
    v("W05", "vBCST", 1, t.vBCST, QStringLiteral("Valor da BC do ICMS ST"));
    v("W06", "vST", 1, t.vST, QStringLiteral("Valor TOTAL Icms substituição Tributária"));
    if (v4) {
        v("W06a", "vFCPST", 1, t.vFCPST, QStringLiteral("Valor do FCP retido por Substituição Tributária"));
        v("W06b", "vFCPSTRet", 1, t.vFCPSTRet, QStringLiteral("Valor do FCP retido por Substituição Tributária"));
    }
    v("W07", "vProd", 1, t.vProd, QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
    v("W08", "vFrete", 1, t.vFrete, QStringLiteral("Valor Total do Frete"));
    v("W09", "vSeg", 1, t.vSeg, QStringLiteral("Valor Total do Seguro"));
    v("W10", "vDesc", 1, t.vDesc, QStringLiteral("Valor do desconto"));
    v("W11", "vII", 1, t.vII, QStringLiteral("Valor do Imposto de Importação"));
    v("W12", "vIPI", 1, t.vIPI, QStringLiteral("Valor do Imposto sobre Produtos Industrializados"));
    if (v4)
        v("W12a", "vIPIDevol", 1, t.vIPIDevol, QStringLiteral("Valor do IPI Devolvido"));
    v("W13", "vPIS", 1, t.vPIS, QStringLiteral("Valor do PIS"));
    v("W14", "vCOFINS", 1, t.vCOFINS, QStringLiteral("Valor do COFINS"));
    v("W15", "vOutro", 1, t.vOutro, QStringLiteral("Outras Despesas Acessórias"));
    v("W16", "vNF", 1, t.vNF, QStringLiteral("Valor Total do DF-e"));
    v("W16a", "vTotTrib", 0, t.vTotTrib, QStringLiteral("Valor Aproximado Total de Tributos"));
    Fim(QStringLiteral("/ICMSTot"));

    const TISSQNtot& s = FNFe.Total.ISSQNtot;
    if (s.vServ > 0 || s.vBC > 0 || s.vISS > 0 || s.vPIS > 0 || s.vCOFINS > 0) {
        Grupo(QStringLiteral("ISSQNtot"), QStringLiteral("W17"));
        v("W18", "vServ", 0, s.vServ,
          QStringLiteral("Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"));
        v("W19", "vBC", 0, s.vBC, QStringLiteral("Valor da BC do ICMS"));
        v("W20", "vISS", 0, s.vISS, QStringLiteral("Valor do Imposto sobre Serviço"));
        v("W21", "vPIS", 0, s.vPIS, QStringLiteral("Valor do PIS"));
        v("W22", "vCOFINS", 0, s.vCOFINS, QStringLiteral("Valor do COFINS"));
        if (v310) {
            Dat(QStringLiteral("W22a"), QStringLiteral("dCompet"), 10, 10, 1, s.dCompet, QStringLiteral("Data da Prestação do Serviço"));
            v("W22b", "vDeducao", 0, s.vDeducao, QStringLiteral("Valor da Dedução"));
            v("W22c", "vOutro", 0, s.vOutro, QStringLiteral("Valor Outras Deduções"));
            v("W22d", "vDescIncond", 0, s.vDescIncond, QStringLiteral("Valor Desconto Incondicionado"));
            v("W22e", "vDescCond", 0, s.vDescCond, QStringLiteral("Valor Desconto Condicionado"));
            v("W22f", "vISSRet", 0, s.vISSRet, QStringLiteral("Valor Retenção ISS"));
            if (s.cRegTrib != RTISSNenhum)
                Str(QStringLiteral("W22g"), QStringLiteral("cRegTrib"), 1, 1, 0, RegTribISSQNParaStr(s.cRegTrib),
                    QStringLiteral("Código do Regime Especial de Tributação"));
        }
        Fim(QStringLiteral("/ISSQNtot"));
    }

    const TretTrib& r = FNFe.Total.retTrib;
    if (r.vRetPIS > 0 || r.vRetCOFINS > 0 || r.vRetCSLL > 0 || r.vBCIRRF > 0 || r.vIRRF > 0 || r.vBCRetPrev > 0 ||
        r.vRetPrev > 0) {
        Grupo(QStringLiteral("retTrib"), QStringLiteral("W23"));
        v("W24", "vRetPIS", 0, r.vRetPIS, QStringLiteral("Valor Retido do PIS"));
        v("W25", "vRetCOFINS", 0, r.vRetCOFINS, QStringLiteral("Valor Retido do COFINS"));
        v("W26", "vRetCSLL", 0, r.vRetCSLL, QStringLiteral("Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"));
        v("W27", "vBCIRRF", 0, r.vBCIRRF, QStringLiteral("Base de Cálculo do IRRF"));
        v("W28", "vIRRF", 0, r.vIRRF, QStringLiteral("Valor do Imposto de Renda Retido na Fonte"));
        v("W29", "vBCRetPrev", 0, r.vBCRetPrev, QStringLiteral("Base de Cálculo da Retenção da Previdência Social"));
        v("W30", "vRetPrev", 0, r.vRetPrev, QStringLiteral("Valor da Retenção da Previdência Social"));
        Fim(QStringLiteral("/retTrib"));
    }
    Fim(QStringLiteral("/total"));
}

void TNFeW::GerarTransp()
{
    const TTransp& t = FNFe.Transp;
    Grupo(QStringLiteral("transp"), QStringLiteral("X01"));
    Str(QStringLiteral("X02"), QStringLiteral("modFrete"), 1, 1, 1, ModalidadeFreteParaStr(t.modFrete),
        QStringLiteral("Modalidade do Frete"));

    const TTransporta& tr = t.Transporta;
    if (!Aparar(tr.CNPJCPF + tr.xNome + tr.IE + tr.xEnder + tr.xMun + tr.UF).isEmpty()) {
        Grupo(QStringLiteral("transporta"), QStringLiteral("X03"));
        if (!Aparar(tr.CNPJCPF).isEmpty())
            CNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), tr.CNPJCPF, true, true);
        Str(QStringLiteral("X06"), QStringLiteral("xNome"), 1, 60, 0, tr.xNome, QStringLiteral("Razão Social ou Nome"));
        if (Aparar(tr.IE) == QLatin1String("ISENTO")) {
            Str(QStringLiteral("X07"), QStringLiteral("IE"), 2, 14, 0, tr.IE, QStringLiteral("Inscrição Estadual"));
        } else {
            Str(QStringLiteral("X07"), QStringLiteral("IE"), 2, 14, 0, zel::texto::SomenteDigitos(tr.IE), QStringLiteral("Inscrição Estadual"));
            if (Opcoes.ValidarInscricoes && !tr.IE.isEmpty() && !nfeb::ValidarIE(tr.IE, tr.UF))
                Alerta(QStringLiteral("X07"), QStringLiteral("IE"), MSG_INVALIDO, QStringLiteral("Inscrição Estadual"));
        }
        Str(QStringLiteral("X08"), QStringLiteral("xEnder"), 1, 60, 0, tr.xEnder, QStringLiteral("Endereço Completo"));
        Str(QStringLiteral("X09"), QStringLiteral("xMun"), 1, 60, 0, tr.xMun, QStringLiteral("Nome do Município"));
        if (!Aparar(tr.UF).isEmpty()) {
            Str(QStringLiteral("X10"), QStringLiteral("UF"), 1, 2, 0, tr.UF, DESC_UF);
            if (!nfeb::ValidarUF(tr.UF))
                Alerta(QStringLiteral("X10"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
        }
        Fim(QStringLiteral("/transporta"));
    }

    const TretTransp& rt = t.retTransp;
    if (rt.vServ > 0 || rt.vBCRet > 0 || rt.pICMSRet > 0 || rt.vICMSRet > 0 || !Aparar(rt.CFOP).isEmpty() || rt.cMunFG > 0) {
        Grupo(QStringLiteral("retTransp"), QStringLiteral("X11"));
        Dec(2, QStringLiteral("X12"), QStringLiteral("vServ"), 1, 15, 1, rt.vServ,
            QStringLiteral("Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"));
        Dec(2, QStringLiteral("X13"), QStringLiteral("vBCRet"), 1, 15, 1, rt.vBCRet, QStringLiteral("BC da Retenção do ICMS"));
        Dec(2, QStringLiteral("X14"), QStringLiteral("pICMSRet"), 1, 5, 1, rt.pICMSRet, QStringLiteral("Alíquota da Retenção"));
        Dec(2, QStringLiteral("X15"), QStringLiteral("vICMSRet"), 1, 15, 1, rt.vICMSRet, QStringLiteral("Valor do ICMS Retido"));
        Esp(QStringLiteral("X16"), QStringLiteral("CFOP"), 4, 4, 1, zel::texto::SomenteDigitos(rt.CFOP), QStringLiteral("CFOP"));
        Str(QStringLiteral("X17"), QStringLiteral("cMunFG"), 7, 7, 1, QString::number(rt.cMunFG), QStringLiteral("Código do Município FG"));
        if (!nfeb::ValidarCodigoMunicipio(rt.cMunFG))
            Alerta(QStringLiteral("X17"), QStringLiteral("cMunFG"), MSG_INVALIDO, QStringLiteral("Código do Município FG"));
        Fim(QStringLiteral("/retTransp"));
    }

    const TveicTransp& vt = t.veicTransp;
    if (!Aparar(vt.placa + vt.UF + vt.RNTC).isEmpty()) {
        Grupo(QStringLiteral("veicTransp"), QStringLiteral("X18"));
        Str(QStringLiteral("X19"), QStringLiteral("placa"), 6, 7, 1, vt.placa, QStringLiteral("Placa do Veículo"));
        Str(QStringLiteral("X20"), QStringLiteral("UF"), 2, 2, 1, vt.UF, DESC_UF);
        if (!nfeb::ValidarUF(vt.UF))
            Alerta(QStringLiteral("X20"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
        Str(QStringLiteral("X21"), QStringLiteral("RNTC"), 1, 20, 0, vt.RNTC,
            QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
        Fim(QStringLiteral("/veicTransp"));
    }

    if (t.Reboque.Count() > 5)
        Alerta(QStringLiteral("X22"), QStringLiteral("reboque"), MaxOcorr(5), QStringLiteral("Reboque"));
    for (int i = 0; i < t.Reboque.Count(); ++i) {
        const TreboqueCollectionItem& r = t.Reboque[i];
        Grupo(QStringLiteral("reboque"), QStringLiteral("X22"));
        Str(QStringLiteral("X23"), QStringLiteral("placa"), 6, 7, 1, r.placa, QStringLiteral("Placa do Veículo"));
        Str(QStringLiteral("X24"), QStringLiteral("UF"), 2, 2, 1, r.UF, DESC_UF);
        if (!nfeb::ValidarUF(r.UF))
            Alerta(QStringLiteral("X24"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
        Str(QStringLiteral("X25"), QStringLiteral("RNTC"), 1, 20, 0, r.RNTC,
            QStringLiteral("Registro Nacional de Transportador de Carga (ANTT)"));
        Fim(QStringLiteral("/reboque"));
    }
    Str(QStringLiteral("X25a"), QStringLiteral("vagao"), 1, 20, 0, t.vagao, QStringLiteral("Identificação do vagão"));
    Str(QStringLiteral("X25b"), QStringLiteral("balsa"), 1, 20, 0, t.balsa, QStringLiteral("Identificação da balsa"));

    for (int i = 0; i < t.Vol.Count(); ++i) {
        const TVolCollectionItem& vol = t.Vol[i];
        Grupo(QStringLiteral("vol"), QStringLiteral("X26"));
        Int(QStringLiteral("X27"), QStringLiteral("qVol"), 1, 15, 1, vol.qVol, QStringLiteral("Quantidade de volumes transportados"));
        Str(QStringLiteral("X28"), QStringLiteral("esp"), 1, 60, 0, vol.esp, QStringLiteral("Espécie dos volumes transportados"));
        Str(QStringLiteral("X29"), QStringLiteral("marca"), 1, 60, 0, vol.marca, QStringLiteral("Marca dos volumes transportados"));
        Str(QStringLiteral("X30"), QStringLiteral("nVol"), 1, 60, 0, vol.nVol, QStringLiteral("Numeração dos volumes transportados"));
        Dec(3, QStringLiteral("X31"), QStringLiteral("pesoL"), 1, 15, 0, vol.pesoL, QStringLiteral("Peso Líquido (em kg)"));
        Dec(3, QStringLiteral("X32"), QStringLiteral("pesoB"), 1, 15, 0, vol.pesoB, QStringLiteral("Peso Bruto (em kg)"));
        for (int j = 0; j < vol.Lacres.Count(); ++j) {
            Grupo(QStringLiteral("lacres"), QStringLiteral("X33"));
            Str(QStringLiteral("X34"), QStringLiteral("nLacre"), 1, 60, 1, vol.Lacres[j].nLacre, QStringLiteral("Número dos Lacres"));
            Fim(QStringLiteral("/lacres"));
        }
        Fim(QStringLiteral("/vol"));
    }
    Fim(QStringLiteral("/transp"));
}

void TNFeW::GerarCobr()
{
    const TCobr& c = FNFe.Cobr;
    const bool fat = !Aparar(c.Fat.nFat).isEmpty() || c.Fat.vOrig > 0 || c.Fat.vDesc > 0 || c.Fat.vLiq > 0;
    if (!fat && c.Dup.Count() == 0)
        return;
    Grupo(QStringLiteral("cobr"), QStringLiteral("Y01"));
    if (fat) {
        Grupo(QStringLiteral("fat"), QStringLiteral("Y02"));
        Str(QStringLiteral("Y03"), QStringLiteral("nFat"), 1, 60, 0, c.Fat.nFat, QStringLiteral("Número da fatura"));
        Dec(2, QStringLiteral("Y04"), QStringLiteral("vOrig"), 1, 15, 0, c.Fat.vOrig, QStringLiteral("Valor Original da Fatura"));
        Dec(2, QStringLiteral("Y05"), QStringLiteral("vDesc"), 1, 15, 0, c.Fat.vDesc, QStringLiteral("Valor do desconto"));
        Dec(2, QStringLiteral("Y06"), QStringLiteral("vLiq"), 1, 15, 0, c.Fat.vLiq, QStringLiteral("Valor Líquido da Fatura"));
        Fim(QStringLiteral("/fat"));
    }
    for (int i = 0; i < c.Dup.Count(); ++i) {
        const TDupCollectionItem& d = c.Dup[i];
        Grupo(QStringLiteral("dup"), QStringLiteral("Y07"));
        Str(QStringLiteral("Y08"), QStringLiteral("nDup"), 1, 60, 0, d.nDup, QStringLiteral("Número da duplicata"));
        Dat(QStringLiteral("Y09"), QStringLiteral("dVenc"), 10, 10, 0, d.dVenc, QStringLiteral("Data de vencimento"));
        Dec(2, QStringLiteral("Y10"), QStringLiteral("vDup"), 1, 15, 1, d.vDup, QStringLiteral("Valor da duplicata"));
        Fim(QStringLiteral("/dup"));
    }
    if (c.Dup.Count() > 120)
        Alerta(QStringLiteral("Y07"), QStringLiteral("dup"), MaxOcorr(120), QStringLiteral("Numero do item"));
    Fim(QStringLiteral("/cobr"));
}

void TNFeW::GerarPag()
{
    const TpagCollection& pag = FNFe.pag;
    auto pagamento = [&](const TpagCollectionItem& p) {
        Str(QStringLiteral("YA02"), QStringLiteral("tPag"), 2, 2, 1, FormaPagamentoParaStr(p.tPag), QStringLiteral("Forma de Pagamento"));
        Dec(2, QStringLiteral("YA03"), QStringLiteral("vPag"), 1, 15, 1, p.vPag, QStringLiteral("Valor do Pagamento"));
        if ((p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito) && (!p.CNPJ.isEmpty() || p.tpIntegra != tiNaoInformado)) {
            Grupo(QStringLiteral("card"), QStringLiteral("YA04"));
            Str(QStringLiteral("YA04a"), QStringLiteral("tpIntegra"), 1, 1, 1, TpIntegraParaStr(p.tpIntegra),
                QStringLiteral("Tipo de Integração para pagamento"));
            if (!p.CNPJ.isEmpty()) {
                Str(QStringLiteral("YA05"), QStringLiteral("CNPJ"), 14, 14, 0, p.CNPJ, QStringLiteral("CNPJ(MF)"));
                Str(QStringLiteral("YA06"), QStringLiteral("tBand"), 2, 2, 0, BandeiraCartaoParaStr(p.tBand),
                    QStringLiteral("Bandeira da Operadora de Cartão"));
                Str(QStringLiteral("YA07"), QStringLiteral("cAut"), 1, 20, 0, p.cAut, QStringLiteral("Número da Autorização"));
            }
            Fim(QStringLiteral("/card"));
        }
    };
    if (Ver() >= 4.00) {
        Grupo(QStringLiteral("pag"), QStringLiteral("YA01"));
        for (int i = 0; i < pag.Count(); ++i) {
            Grupo(QStringLiteral("detPag"), QStringLiteral("YA01a"));
            pagamento(pag[i]);
            Fim(QStringLiteral("/detPag"));
        }
        Dec(2, QStringLiteral("YA09"), QStringLiteral("vTroco"), 1, 15, 0, pag.vTroco, QStringLiteral("Valor do Pagamento"));
        Fim(QStringLiteral("/pag"));
    } else {
        for (int i = 0; i < pag.Count(); ++i) {
            Grupo(QStringLiteral("pag"), QStringLiteral("YA01"));
            pagamento(pag[i]);
            Fim(QStringLiteral("/pag"));
        }
    }
    if (pag.Count() > 100)
        Alerta(QStringLiteral("YA01"), QStringLiteral("pag"), MaxOcorr(100), QString());
}

void TNFeW::GerarInfAdic()
{
    const TInfAdic& a = FNFe.InfAdic;
    if (Aparar(a.infAdFisco).isEmpty() && Aparar(a.infCpl).isEmpty() && a.obsCont.Count() == 0 &&
        a.obsFisco.Count() == 0 && a.procRef.Count() == 0)
        return;
    Grupo(QStringLiteral("infAdic"), QStringLiteral("Z01"));
    Str(QStringLiteral("Z02"), QStringLiteral("infAdFisco"), 1, 2000, 0, a.infAdFisco,
        QStringLiteral("Informações adicionais de interesse do Fisco"));
    Str(QStringLiteral("Z03"), QStringLiteral("infCpl"), 1, 5000, 0, a.infCpl,
        QStringLiteral("Informações complementares de interesse do contribuinte"));

    auto obs = [&](const TobsContCollection& lista, const QString& tag, const char* idGrupo, const char* idCampo,
                   const char* idTexto, const QString& descLista, bool aparar) {
        if (lista.Count() > 10)
            Alerta(QLatin1String(idGrupo), tag, MaxOcorr(10), descLista);
        for (int i = 0; i < lista.Count(); ++i) {
            const TobsCollectionItem& o = lista[i];
            const QString campo = aparar ? Aparar(o.xCampo) : o.xCampo;
            Grupo(tag + QStringLiteral(" xCampo=\"") + zel::texto::EscaparXml(campo) + QLatin1Char('"'), QLatin1String(idGrupo));
            const QString t = Aparar(o.xCampo);
            if (t.size() > 20)
                Alerta(QLatin1String(idCampo), QStringLiteral("xCampo"), QStringLiteral("Tamanho maior que o máximo permitido"),
                       QStringLiteral("Identificação do Campo"));
            if (t.isEmpty())
                Alerta(QLatin1String(idCampo), QStringLiteral("xCampo"), QStringLiteral("Nenhum valor informado"),
                       QStringLiteral("Identificação do Campo"));
            Str(QLatin1String(idTexto), QStringLiteral("xTexto"), 1, 60, 1, o.xTexto, QStringLiteral("Conteúdo do Campo"));
            Fecha(tag);
        }
    };
    obs(a.obsCont, QStringLiteral("obsCont"), "Z04", "ZO5", "Z06", QStringLiteral("Observações de interesse do contribuite"), false);
    obs(a.obsFisco, QStringLiteral("obsFisco"), "Z07", "ZO8", "Z09", QStringLiteral("Observações de interesse do fisco"), true);
    for (int i = 0; i < a.procRef.Count(); ++i) {
        Grupo(QStringLiteral("procRef"), QStringLiteral("Z10"));
        Str(QStringLiteral("Z11"), QStringLiteral("nProc"), 1, 60, 1, a.procRef[i].nProc,
            QStringLiteral("Identificador do processo ou ato concessório"));
        Str(QStringLiteral("Z12"), QStringLiteral("indProc"), 1, 1, 1, IndicadorProcessoParaStr(a.procRef[i].indProc),
            QStringLiteral("Indicador da origem do processo"));
        Fim(QStringLiteral("/procRef"));
    }
    Fim(QStringLiteral("/infAdic"));
}

void TNFeW::GerarExporta()
{
    const TExporta& e = FNFe.exporta;
    const QString desc = QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos");
    if (Ver() < 3.10) {
        if ((Aparar(e.UFembarq) + Aparar(e.xLocEmbarq)).isEmpty())
            return;
        Grupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
        Str(QStringLiteral("ZA02"), QStringLiteral("UFEmbarq"), 2, 2, 1, e.UFembarq, desc);
        if (!nfeb::ValidarUF(e.UFembarq))
            Alerta(QStringLiteral("ZA02"), QStringLiteral("UFEmbarq"), MSG_INVALIDO, desc);
        Str(QStringLiteral("ZA03"), QStringLiteral("xLocEmbarq"), 1, 60, 1, e.xLocEmbarq,
            QStringLiteral("Local onde ocorrerá o embarque dos produtos"));
    } else {
        if ((Aparar(e.UFSaidaPais) + Aparar(e.xLocExporta)).isEmpty())
            return;
        Grupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
        Str(QStringLiteral("ZA02"), QStringLiteral("UFSaidaPais"), 2, 2, 1, e.UFSaidaPais, desc);
        if (!nfeb::ValidarUF(e.UFSaidaPais))
            Alerta(QStringLiteral("ZA02"), QStringLiteral("UFSaidaPais"), MSG_INVALIDO, desc);
        Str(QStringLiteral("ZA03"), QStringLiteral("xLocExporta"), 1, 60, 1, e.xLocExporta,
            QStringLiteral("Local onde ocorrerá o embarque dos produtos"));
        Str(QStringLiteral("ZA04"), QStringLiteral("xLocDespacho"), 1, 60, 0, e.xLocDespacho, QStringLiteral("Local de Despacho"));
    }
    Fim(QStringLiteral("/exporta"));
}

void TNFeW::GerarCompra()
{
    const TCompra& c = FNFe.compra;
    if ((Aparar(c.xNEmp) + Aparar(c.xPed) + Aparar(c.xCont)).isEmpty())
        return;
    Grupo(QStringLiteral("compra"), QStringLiteral("ZB01"));
    Str(QStringLiteral("ZB02"), QStringLiteral("xNEmp"), 1, 22, 0, c.xNEmp, QStringLiteral("Nota de Empenho"));
    Str(QStringLiteral("ZB03"), QStringLiteral("xPed"), 1, 60, 0, c.xPed, QStringLiteral("Pedido"));
    Str(QStringLiteral("ZB04"), QStringLiteral("xCont"), 1, 60, 0, c.xCont, QStringLiteral("Contrato"));
    Fim(QStringLiteral("/compra"));
}

void TNFeW::GerarCana()
{
    const TCana& c = FNFe.cana;
    if (Aparar(c.safra).isEmpty() && Aparar(c.ref).isEmpty() && c.fordia.Count() == 0 && c.deduc.Count() == 0)
        return;
    Grupo(QStringLiteral("cana"), QStringLiteral("ZC01"));
    Str(QStringLiteral("ZC02"), QStringLiteral("safra"), 4, 9, 0, c.safra, QStringLiteral("Identificação da safra"));
    Str(QStringLiteral("ZC03"), QStringLiteral("ref"), 4, 9, 0, c.ref, QStringLiteral("Mês e ano de referência"));
    if (c.fordia.Count() >= 32)
        Alerta(QStringLiteral("ZC04"), QStringLiteral("forDia"), MaxOcorr(31), QStringLiteral("Grupo de Fornecimento diário de cana"));
    for (int i = 0; i < c.fordia.Count(); ++i) {
        Grupo(QStringLiteral("forDia dia=\"") + QString::number(c.fordia[i].dia) + QLatin1Char('"'), QStringLiteral("ZC04"));
        Dec(10, QStringLiteral("ZC06"), QStringLiteral("qtde"), 11, 21, 1, c.fordia[i].qtde, QStringLiteral("Quantidade"));
        Fim(QStringLiteral("/forDia"));
    }
    Dec(10, QStringLiteral("ZC07"), QStringLiteral("qTotMes"), 1, 21, 1, c.qTotMes, QStringLiteral("Quantidade Total do Mês"));
    Dec(10, QStringLiteral("ZC08"), QStringLiteral("qTotAnt"), 1, 21, 1, c.qTotAnt, QStringLiteral("Quantidade Total Anterior"));
    Dec(10, QStringLiteral("ZC09"), QStringLiteral("qTotGer"), 1, 21, 1, c.qTotGer, QStringLiteral("Quantidade Total Geral"));
    if (c.deduc.Count() > 10)
        Alerta(QStringLiteral("ZC10"), QStringLiteral("deduc"), MaxOcorr(10), QStringLiteral("Grupo de Deduções – Taxas e Contribuições"));
    for (int i = 0; i < c.deduc.Count(); ++i) {
        Grupo(QStringLiteral("deduc"), QStringLiteral("ZC10"));
        Str(QStringLiteral("ZC11"), QStringLiteral("xDed"), 1, 60, 1, c.deduc[i].xDed, QStringLiteral("Descrição da Dedução"));
        Dec(2, QStringLiteral("ZC12"), QStringLiteral("vDed"), 1, 15, 1, c.deduc[i].vDed, QStringLiteral("Valor da Dedução"));
        Fim(QStringLiteral("/deduc"));
    }
    Dec(2, QStringLiteral("ZC13"), QStringLiteral("vFor"), 1, 15, 1, c.vFor, QStringLiteral("Valor dos Fornecimentos"));
    Dec(2, QStringLiteral("ZC14"), QStringLiteral("vTotDed"), 1, 15, 1, c.vTotDed, QStringLiteral("Valor Total da Dedução"));
    Dec(2, QStringLiteral("ZC15"), QStringLiteral("vLiqFor"), 1, 15, 1, c.vLiqFor, QStringLiteral("Valor Líquido dos Fornecimentos"));
    Fim(QStringLiteral("/cana"));
}
