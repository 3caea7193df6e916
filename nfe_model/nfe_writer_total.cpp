// NF-e XML writer: totals, transport, billing, payment and closing groups.
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_model/nfe_writer_texto.h"
#include "nfe_model/toolkit_bridge.h"

using nfe_escrita::operator""_sv;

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
    auto v = [&](QStringView id, QStringView tag, int occ, const Currency& val, QStringView desc) {
        Dec(2, id, tag, 1, 15, occ, val, desc);
    };
    v(u"W03"_sv, u"vBC"_sv, 1, t.vBC, u"Valor da BC do ICMS"_sv);
    v(u"W04"_sv, u"vICMS"_sv, 1, t.vICMS, u"Valor do ICMS"_sv);
    if (v310) {
        v(u"W04a"_sv, u"vICMSDeson"_sv, 1, t.vICMSDeson, u"Valor do ICMS Desoneração"_sv);
        v(u"W04c"_sv, u"vFCPUFDest"_sv, 1, t.vFCPUFDest, u"Valor do ICMS"_sv);
        v(u"W04e"_sv, u"vICMSUFDest"_sv, 0, t.vICMSUFDest, u"Valor do ICMS"_sv);
        v(u"W04g"_sv, u"vICMSUFRemet"_sv, 0, t.vICMSUFRemet, u"Valor do ICMS"_sv);
    }
    if (v4)
        v(u"W04h"_sv, u"vFCP"_sv, 1, t.vFCP, u"Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"_sv);
    v(u"W05"_sv, u"vBCST"_sv, 1, t.vBCST, u"Valor da BC do ICMS ST"_sv);
    v(u"W06"_sv, u"vST"_sv, 1, t.vST, u"Valor TOTAL Icms substituição Tributária"_sv);
    if (v4) {
        v(u"W06a"_sv, u"vFCPST"_sv, 1, t.vFCPST, u"Valor do FCP retido por Substituição Tributária"_sv);
        v(u"W06b"_sv, u"vFCPSTRet"_sv, 1, t.vFCPSTRet, u"Valor do FCP retido por Substituição Tributária"_sv);
    }
    v(u"W07"_sv, u"vProd"_sv, 1, t.vProd, u"Valor Total Bruto dos Produtos ou Serviços"_sv);
    v(u"W08"_sv, u"vFrete"_sv, 1, t.vFrete, u"Valor Total do Frete"_sv);
    v(u"W09"_sv, u"vSeg"_sv, 1, t.vSeg, u"Valor Total do Seguro"_sv);
    v(u"W10"_sv, u"vDesc"_sv, 1, t.vDesc, u"Valor do desconto"_sv);
    v(u"W11"_sv, u"vII"_sv, 1, t.vII, u"Valor do Imposto de Importação"_sv);
    v(u"W12"_sv, u"vIPI"_sv, 1, t.vIPI, u"Valor do Imposto sobre Produtos Industrializados"_sv);
    if (v4)
        v(u"W12a"_sv, u"vIPIDevol"_sv, 1, t.vIPIDevol, u"Valor do IPI Devolvido"_sv);
    v(u"W13"_sv, u"vPIS"_sv, 1, t.vPIS, u"Valor do PIS"_sv);
    v(u"W14"_sv, u"vCOFINS"_sv, 1, t.vCOFINS, u"Valor do COFINS"_sv);
    v(u"W15"_sv, u"vOutro"_sv, 1, t.vOutro, u"Outras Despesas Acessórias"_sv);
    v(u"W16"_sv, u"vNF"_sv, 1, t.vNF, u"Valor Total do DF-e"_sv);
    v(u"W16a"_sv, u"vTotTrib"_sv, 0, t.vTotTrib, u"Valor Aproximado Total de Tributos"_sv);
    Fim(QStringLiteral("/ICMSTot"));

    const TISSQNtot& s = FNFe.Total.ISSQNtot;
    if (s.vServ > 0 || s.vBC > 0 || s.vISS > 0 || s.vPIS > 0 || s.vCOFINS > 0) {
        Grupo(QStringLiteral("ISSQNtot"), QStringLiteral("W17"));
        v(u"W18"_sv, u"vServ"_sv, 0, s.vServ,
          QStringLiteral("Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"));
        v(u"W19"_sv, u"vBC"_sv, 0, s.vBC, u"Valor da BC do ICMS"_sv);
        v(u"W20"_sv, u"vISS"_sv, 0, s.vISS, u"Valor do Imposto sobre Serviço"_sv);
        v(u"W21"_sv, u"vPIS"_sv, 0, s.vPIS, u"Valor do PIS"_sv);
        v(u"W22"_sv, u"vCOFINS"_sv, 0, s.vCOFINS, u"Valor do COFINS"_sv);
        if (v310) {
            Dat(u"W22a"_sv, u"dCompet"_sv, 10, 10, 1, s.dCompet, u"Data da Prestação do Serviço"_sv);
            v(u"W22b"_sv, u"vDeducao"_sv, 0, s.vDeducao, u"Valor da Dedução"_sv);
            v(u"W22c"_sv, u"vOutro"_sv, 0, s.vOutro, u"Valor Outras Deduções"_sv);
            v(u"W22d"_sv, u"vDescIncond"_sv, 0, s.vDescIncond, u"Valor Desconto Incondicionado"_sv);
            v(u"W22e"_sv, u"vDescCond"_sv, 0, s.vDescCond, u"Valor Desconto Condicionado"_sv);
            v(u"W22f"_sv, u"vISSRet"_sv, 0, s.vISSRet, u"Valor Retenção ISS"_sv);
            if (s.cRegTrib != RTISSNenhum)
                Str(u"W22g"_sv, u"cRegTrib"_sv, 1, 1, 0, RegTribISSQNParaStr(s.cRegTrib),
                    u"Código do Regime Especial de Tributação"_sv);
        }
        Fim(QStringLiteral("/ISSQNtot"));
    }

    const TretTrib& r = FNFe.Total.retTrib;
    if (r.vRetPIS > 0 || r.vRetCOFINS > 0 || r.vRetCSLL > 0 || r.vBCIRRF > 0 || r.vIRRF > 0 || r.vBCRetPrev > 0 ||
        r.vRetPrev > 0) {
        Grupo(QStringLiteral("retTrib"), QStringLiteral("W23"));
        v(u"W24"_sv, u"vRetPIS"_sv, 0, r.vRetPIS, u"Valor Retido do PIS"_sv);
        v(u"W25"_sv, u"vRetCOFINS"_sv, 0, r.vRetCOFINS, u"Valor Retido do COFINS"_sv);
        v(u"W26"_sv, u"vRetCSLL"_sv, 0, r.vRetCSLL, u"Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"_sv);
        v(u"W27"_sv, u"vBCIRRF"_sv, 0, r.vBCIRRF, u"Base de Cálculo do IRRF"_sv);
        v(u"W28"_sv, u"vIRRF"_sv, 0, r.vIRRF, u"Valor do Imposto de Renda Retido na Fonte"_sv);
        v(u"W29"_sv, u"vBCRetPrev"_sv, 0, r.vBCRetPrev, u"Base de Cálculo da Retenção da Previdência Social"_sv);
        v(u"W30"_sv, u"vRetPrev"_sv, 0, r.vRetPrev, u"Valor da Retenção da Previdência Social"_sv);
        Fim(QStringLiteral("/retTrib"));
    }
    Fim(QStringLiteral("/total"));
}

void TNFeW::GerarTransp()
{
    const TTransp& t = FNFe.Transp;
    Grupo(QStringLiteral("transp"), QStringLiteral("X01"));
    Str(u"X02"_sv, u"modFrete"_sv, 1, 1, 1, ModalidadeFreteParaStr(t.modFrete),
        u"Modalidade do Frete"_sv);

    const TTransporta& tr = t.Transporta;
    if (!Aparar(tr.CNPJCPF + tr.xNome + tr.IE + tr.xEnder + tr.xMun + tr.UF).isEmpty()) {
        Grupo(QStringLiteral("transporta"), QStringLiteral("X03"));
        if (!Aparar(tr.CNPJCPF).isEmpty())
            CNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), tr.CNPJCPF, true, true);
        Str(u"X06"_sv, u"xNome"_sv, 1, 60, 0, tr.xNome, u"Razão Social ou Nome"_sv);
        if (Aparar(tr.IE) == QLatin1String("ISENTO")) {
            Str(u"X07"_sv, u"IE"_sv, 2, 14, 0, tr.IE, u"Inscrição Estadual"_sv);
        } else {
            Str(u"X07"_sv, u"IE"_sv, 2, 14, 0, zel::texto::SomenteDigitos(tr.IE), u"Inscrição Estadual"_sv);
            if (Opcoes.ValidarInscricoes && !tr.IE.isEmpty() && !nfeb::ValidarIE(tr.IE, tr.UF))
                Alerta(QStringLiteral("X07"), QStringLiteral("IE"), MSG_INVALIDO, QStringLiteral("Inscrição Estadual"));
        }
        Str(u"X08"_sv, u"xEnder"_sv, 1, 60, 0, tr.xEnder, u"Endereço Completo"_sv);
        Str(u"X09"_sv, u"xMun"_sv, 1, 60, 0, tr.xMun, u"Nome do Município"_sv);
        if (!Aparar(tr.UF).isEmpty()) {
            Str(u"X10"_sv, u"UF"_sv, 1, 2, 0, tr.UF, DESC_UF);
            if (!nfeb::ValidarUF(tr.UF))
                Alerta(QStringLiteral("X10"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
        }
        Fim(QStringLiteral("/transporta"));
    }

    const TretTransp& rt = t.retTransp;
    if (rt.vServ > 0 || rt.vBCRet > 0 || rt.pICMSRet > 0 || rt.vICMSRet > 0 || !Aparar(rt.CFOP).isEmpty() || rt.cMunFG > 0) {
        Grupo(QStringLiteral("retTransp"), QStringLiteral("X11"));
        Dec(2, u"X12"_sv, u"vServ"_sv, 1, 15, 1, rt.vServ,
            u"Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"_sv);
        Dec(2, u"X13"_sv, u"vBCRet"_sv, 1, 15, 1, rt.vBCRet, u"BC da Retenção do ICMS"_sv);
        Dec(2, u"X14"_sv, u"pICMSRet"_sv, 1, 5, 1, rt.pICMSRet, u"Alíquota da Retenção"_sv);
        Dec(2, u"X15"_sv, u"vICMSRet"_sv, 1, 15, 1, rt.vICMSRet, u"Valor do ICMS Retido"_sv);
        Esp(u"X16"_sv, u"CFOP"_sv, 4, 4, 1, zel::texto::SomenteDigitos(rt.CFOP), u"CFOP"_sv);
        Str(u"X17"_sv, u"cMunFG"_sv, 7, 7, 1, QString::number(rt.cMunFG), u"Código do Município FG"_sv);
        if (!nfeb::ValidarCodigoMunicipio(rt.cMunFG))
            Alerta(QStringLiteral("X17"), QStringLiteral("cMunFG"), MSG_INVALIDO, QStringLiteral("Código do Município FG"));
        Fim(QStringLiteral("/retTransp"));
    }

    const TveicTransp& vt = t.veicTransp;
    if (!Aparar(vt.placa + vt.UF + vt.RNTC).isEmpty()) {
        Grupo(QStringLiteral("veicTransp"), QStringLiteral("X18"));
        Str(u"X19"_sv, u"placa"_sv, 6, 7, 1, vt.placa, u"Placa do Veículo"_sv);
        Str(u"X20"_sv, u"UF"_sv, 2, 2, 1, vt.UF, DESC_UF);
        if (!nfeb::ValidarUF(vt.UF))
            Alerta(QStringLiteral("X20"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
        Str(u"X21"_sv, u"RNTC"_sv, 1, 20, 0, vt.RNTC,
            u"Registro Nacional de Transportador de Carga (ANTT)"_sv);
        Fim(QStringLiteral("/veicTransp"));
    }

    if (t.Reboque.Count() > 5)
        Alerta(QStringLiteral("X22"), QStringLiteral("reboque"), MaxOcorr(5), QStringLiteral("Reboque"));
    for (int i = 0; i < t.Reboque.Count(); ++i) {
        const TreboqueCollectionItem& r = t.Reboque[i];
        Grupo(QStringLiteral("reboque"), QStringLiteral("X22"));
        Str(u"X23"_sv, u"placa"_sv, 6, 7, 1, r.placa, u"Placa do Veículo"_sv);
        Str(u"X24"_sv, u"UF"_sv, 2, 2, 1, r.UF, DESC_UF);
        if (!nfeb::ValidarUF(r.UF))
            Alerta(QStringLiteral("X24"), QStringLiteral("UF"), MSG_INVALIDO, DESC_UF);
        Str(u"X25"_sv, u"RNTC"_sv, 1, 20, 0, r.RNTC,
            u"Registro Nacional de Transportador de Carga (ANTT)"_sv);
        Fim(QStringLiteral("/reboque"));
    }
    Str(u"X25a"_sv, u"vagao"_sv, 1, 20, 0, t.vagao, u"Identificação do vagão"_sv);
    Str(u"X25b"_sv, u"balsa"_sv, 1, 20, 0, t.balsa, u"Identificação da balsa"_sv);

    for (int i = 0; i < t.Vol.Count(); ++i) {
        const TVolCollectionItem& vol = t.Vol[i];
        Grupo(QStringLiteral("vol"), QStringLiteral("X26"));
        Int(u"X27"_sv, u"qVol"_sv, 1, 15, 1, vol.qVol, u"Quantidade de volumes transportados"_sv);
        Str(u"X28"_sv, u"esp"_sv, 1, 60, 0, vol.esp, u"Espécie dos volumes transportados"_sv);
        Str(u"X29"_sv, u"marca"_sv, 1, 60, 0, vol.marca, u"Marca dos volumes transportados"_sv);
        Str(u"X30"_sv, u"nVol"_sv, 1, 60, 0, vol.nVol, u"Numeração dos volumes transportados"_sv);
        Dec(3, u"X31"_sv, u"pesoL"_sv, 1, 15, 0, vol.pesoL, u"Peso Líquido (em kg)"_sv);
        Dec(3, u"X32"_sv, u"pesoB"_sv, 1, 15, 0, vol.pesoB, u"Peso Bruto (em kg)"_sv);
        for (int j = 0; j < vol.Lacres.Count(); ++j) {
            Grupo(QStringLiteral("lacres"), QStringLiteral("X33"));
            Str(u"X34"_sv, u"nLacre"_sv, 1, 60, 1, vol.Lacres[j].nLacre, u"Número dos Lacres"_sv);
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
        Str(u"Y03"_sv, u"nFat"_sv, 1, 60, 0, c.Fat.nFat, u"Número da fatura"_sv);
        Dec(2, u"Y04"_sv, u"vOrig"_sv, 1, 15, 0, c.Fat.vOrig, u"Valor Original da Fatura"_sv);
        Dec(2, u"Y05"_sv, u"vDesc"_sv, 1, 15, 0, c.Fat.vDesc, u"Valor do desconto"_sv);
        Dec(2, u"Y06"_sv, u"vLiq"_sv, 1, 15, 0, c.Fat.vLiq, u"Valor Líquido da Fatura"_sv);
        Fim(QStringLiteral("/fat"));
    }
    for (int i = 0; i < c.Dup.Count(); ++i) {
        const TDupCollectionItem& d = c.Dup[i];
        Grupo(QStringLiteral("dup"), QStringLiteral("Y07"));
        Str(u"Y08"_sv, u"nDup"_sv, 1, 60, 0, d.nDup, u"Número da duplicata"_sv);
        Dat(u"Y09"_sv, u"dVenc"_sv, 10, 10, 0, d.dVenc, u"Data de vencimento"_sv);
        Dec(2, u"Y10"_sv, u"vDup"_sv, 1, 15, 1, d.vDup, u"Valor da duplicata"_sv);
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
        Str(u"YA02"_sv, u"tPag"_sv, 2, 2, 1, FormaPagamentoParaStr(p.tPag), u"Forma de Pagamento"_sv);
        Dec(2, u"YA03"_sv, u"vPag"_sv, 1, 15, 1, p.vPag, u"Valor do Pagamento"_sv);
        if ((p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito) && (!p.CNPJ.isEmpty() || p.tpIntegra != tiNaoInformado)) {
            Grupo(QStringLiteral("card"), QStringLiteral("YA04"));
            Str(u"YA04a"_sv, u"tpIntegra"_sv, 1, 1, 1, TpIntegraParaStr(p.tpIntegra),
                u"Tipo de Integração para pagamento"_sv);
            if (!p.CNPJ.isEmpty()) {
                Str(u"YA05"_sv, u"CNPJ"_sv, 14, 14, 0, p.CNPJ, u"CNPJ(MF)"_sv);
                Str(u"YA06"_sv, u"tBand"_sv, 2, 2, 0, BandeiraCartaoParaStr(p.tBand),
                    u"Bandeira da Operadora de Cartão"_sv);
                Str(u"YA07"_sv, u"cAut"_sv, 1, 20, 0, p.cAut, u"Número da Autorização"_sv);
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
        // pag holds at least one detPag from 4.00 on: a note without payments says so, "90" with
        // the value zero.
        if (pag.Count() == 0) {
            TpagCollectionItem semPagamento;
            semPagamento.tPag = fpSemPagamento;
            Grupo(QStringLiteral("detPag"), QStringLiteral("YA01a"));
            pagamento(semPagamento);
            Fim(QStringLiteral("/detPag"));
        }
        Dec(2, u"YA09"_sv, u"vTroco"_sv, 1, 15, 0, pag.vTroco, u"Valor do Pagamento"_sv);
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
    Str(u"Z02"_sv, u"infAdFisco"_sv, 1, 2000, 0, a.infAdFisco,
        u"Informações adicionais de interesse do Fisco"_sv);
    Str(u"Z03"_sv, u"infCpl"_sv, 1, 5000, 0, a.infCpl,
        u"Informações complementares de interesse do contribuinte"_sv);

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
            Str(QString::fromLatin1(idTexto), u"xTexto"_sv, 1, 60, 1, o.xTexto, u"Conteúdo do Campo"_sv);
            Fecha(tag);
        }
    };
    obs(a.obsCont, QStringLiteral("obsCont"), "Z04", "ZO5", "Z06", QStringLiteral("Observações de interesse do contribuite"), false);
    obs(a.obsFisco, QStringLiteral("obsFisco"), "Z07", "ZO8", "Z09", QStringLiteral("Observações de interesse do fisco"), true);
    for (int i = 0; i < a.procRef.Count(); ++i) {
        Grupo(QStringLiteral("procRef"), QStringLiteral("Z10"));
        Str(u"Z11"_sv, u"nProc"_sv, 1, 60, 1, a.procRef[i].nProc,
            u"Identificador do processo ou ato concessório"_sv);
        Str(u"Z12"_sv, u"indProc"_sv, 1, 1, 1, IndicadorProcessoParaStr(a.procRef[i].indProc),
            u"Indicador da origem do processo"_sv);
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
        Str(u"ZA02"_sv, u"UFEmbarq"_sv, 2, 2, 1, e.UFembarq, desc);
        if (!nfeb::ValidarUF(e.UFembarq))
            Alerta(QStringLiteral("ZA02"), QStringLiteral("UFEmbarq"), MSG_INVALIDO, desc);
        Str(u"ZA03"_sv, u"xLocEmbarq"_sv, 1, 60, 1, e.xLocEmbarq,
            u"Local onde ocorrerá o embarque dos produtos"_sv);
    } else {
        if ((Aparar(e.UFSaidaPais) + Aparar(e.xLocExporta)).isEmpty())
            return;
        Grupo(QStringLiteral("exporta"), QStringLiteral("ZA01"));
        Str(u"ZA02"_sv, u"UFSaidaPais"_sv, 2, 2, 1, e.UFSaidaPais, desc);
        if (!nfeb::ValidarUF(e.UFSaidaPais))
            Alerta(QStringLiteral("ZA02"), QStringLiteral("UFSaidaPais"), MSG_INVALIDO, desc);
        Str(u"ZA03"_sv, u"xLocExporta"_sv, 1, 60, 1, e.xLocExporta,
            u"Local onde ocorrerá o embarque dos produtos"_sv);
        Str(u"ZA04"_sv, u"xLocDespacho"_sv, 1, 60, 0, e.xLocDespacho, u"Local de Despacho"_sv);
    }
    Fim(QStringLiteral("/exporta"));
}

void TNFeW::GerarCompra()
{
    const TCompra& c = FNFe.compra;
    if ((Aparar(c.xNEmp) + Aparar(c.xPed) + Aparar(c.xCont)).isEmpty())
        return;
    Grupo(QStringLiteral("compra"), QStringLiteral("ZB01"));
    Str(u"ZB02"_sv, u"xNEmp"_sv, 1, 22, 0, c.xNEmp, u"Nota de Empenho"_sv);
    Str(u"ZB03"_sv, u"xPed"_sv, 1, 60, 0, c.xPed, u"Pedido"_sv);
    Str(u"ZB04"_sv, u"xCont"_sv, 1, 60, 0, c.xCont, u"Contrato"_sv);
    Fim(QStringLiteral("/compra"));
}

void TNFeW::GerarCana()
{
    const TCana& c = FNFe.cana;
    if (Aparar(c.safra).isEmpty() && Aparar(c.ref).isEmpty() && c.fordia.Count() == 0 && c.deduc.Count() == 0)
        return;
    Grupo(QStringLiteral("cana"), QStringLiteral("ZC01"));
    Str(u"ZC02"_sv, u"safra"_sv, 4, 9, 0, c.safra, u"Identificação da safra"_sv);
    Str(u"ZC03"_sv, u"ref"_sv, 4, 9, 0, c.ref, u"Mês e ano de referência"_sv);
    if (c.fordia.Count() >= 32)
        Alerta(QStringLiteral("ZC04"), QStringLiteral("forDia"), MaxOcorr(31), QStringLiteral("Grupo de Fornecimento diário de cana"));
    for (int i = 0; i < c.fordia.Count(); ++i) {
        Grupo(QStringLiteral("forDia dia=\"") + QString::number(c.fordia[i].dia) + QLatin1Char('"'), QStringLiteral("ZC04"));
        Dec(10, u"ZC06"_sv, u"qtde"_sv, 11, 21, 1, c.fordia[i].qtde, u"Quantidade"_sv);
        Fim(QStringLiteral("/forDia"));
    }
    DecReal(10, u"ZC07"_sv, u"qTotMes"_sv, 1, 21, 1, c.qTotMes, u"Quantidade Total do Mês"_sv);
    DecReal(10, u"ZC08"_sv, u"qTotAnt"_sv, 1, 21, 1, c.qTotAnt, u"Quantidade Total Anterior"_sv);
    DecReal(10, u"ZC09"_sv, u"qTotGer"_sv, 1, 21, 1, c.qTotGer, u"Quantidade Total Geral"_sv);
    if (c.deduc.Count() > 10)
        Alerta(QStringLiteral("ZC10"), QStringLiteral("deduc"), MaxOcorr(10), QStringLiteral("Grupo de Deduções – Taxas e Contribuições"));
    for (int i = 0; i < c.deduc.Count(); ++i) {
        Grupo(QStringLiteral("deduc"), QStringLiteral("ZC10"));
        Str(u"ZC11"_sv, u"xDed"_sv, 1, 60, 1, c.deduc[i].xDed, u"Descrição da Dedução"_sv);
        Dec(2, u"ZC12"_sv, u"vDed"_sv, 1, 15, 1, c.deduc[i].vDed, u"Valor da Dedução"_sv);
        Fim(QStringLiteral("/deduc"));
    }
    Dec(2, u"ZC13"_sv, u"vFor"_sv, 1, 15, 1, c.vFor, u"Valor dos Fornecimentos"_sv);
    Dec(2, u"ZC14"_sv, u"vTotDed"_sv, 1, 15, 1, c.vTotDed, u"Valor Total da Dedução"_sv);
    Dec(2, u"ZC15"_sv, u"vLiqFor"_sv, 1, 15, 1, c.vLiqFor, u"Valor Líquido dos Fornecimentos"_sv);
    Fim(QStringLiteral("/cana"));
}
