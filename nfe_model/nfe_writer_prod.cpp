// NF-e XML writer: line items and their product groups.
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_model/toolkit_bridge.h"

#include <charconv>

namespace {
const QString MSG_INVALIDO = QStringLiteral("Conteúdo inválido");
const QString DESC_ITEM = QStringLiteral("Numero do item");
// zel::texto::SomenteDigitos(s): s itself when it holds digits only (a usual CFOP), without a
// new string; otherwise its digits, kept in guarda.
const QString& SoDigitos(const QString& s, QString& guarda)
{
    for (const QChar c : s)
        if (!zel::texto::EhDigito(c)) {
            guarda = zel::texto::SomenteDigitos(s);
            return guarda;
        }
    return s;
}

QString MaxOcorr(int n)
{
    return QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ") + QString::number(n);
}
} // namespace

void TNFeW::GerarDet()
{
    const TDetCollection& itens = FNFe.Det;
    for (int i = 0; i < itens.Count(); ++i) {
        const TDetCollectionItem& d = itens[i];
        // The item's tag is made on the stack and handed over without a copy; the number goes
        // to the TXT twin only when it has a layout.
        char16_t tag[32] = u"det nItem=\"";
        int k = 11;
        char num[12];
        const auto r = std::to_chars(num, num + sizeof num, d.Prod.nItem);
        for (const char* c = num; c < r.ptr; ++c)
            tag[k++] = char16_t(*c);
        tag[k++] = u'"';
        Grupo(QString::fromRawData(reinterpret_cast<const QChar*>(tag), k), QStringLiteral("H01"));
        if (!FGerador->LayoutArquivoTXT.isEmpty())
            FGerador->gtCampo(QStringLiteral("nItem"), QString::number(d.Prod.nItem));
        GerarDetProd(i);
        GerarImposto(i);
        if (d.pDevol > 0)
            GerarImpostoDevol(i);
        Str(QStringLiteral("V01"), QStringLiteral("infAdProd"), 1, 500, 0, d.infAdProd,
            QStringLiteral("Informações adicionais do Produto"));
        Fim(QStringLiteral("/det"));
    }
    if (itens.Count() > 990)
        Alerta(QStringLiteral("H02"), QStringLiteral("nItem"), MaxOcorr(990), DESC_ITEM);
}

void TNFeW::GerarDetProd(int i)
{
    const TProd& p = FNFe.Det[i].Prod;
    Grupo(QStringLiteral("prod"), QStringLiteral("I01"));
    Str(QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, p.cProd, QStringLiteral("Código do produto ou serviço"));
    Str(QStringLiteral("I03"), QStringLiteral("cEAN"), 0, 14, 1, p.cEAN, QStringLiteral("Código de Barra do Item"));
    static const QString xProdHomologacao =
        QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    const QString& xProd =
        (p.nItem == 1 && FNFe.Ide.modelo == 65 && FNFe.Ide.tpAmb == taHomologacao) ? xProdHomologacao : p.xProd;
    Str(QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, xProd, QStringLiteral("Descrição do Produto ou Serviço"));
    Str(QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, Ver() >= 2.00 ? 1 : 0, p.NCM, QStringLiteral("Código NCM"));
    for (int n = 0; n < p.NVE.Count(); ++n) {
        Str(QStringLiteral("I05a"), QStringLiteral("NVE"), 6, 6, 0, p.NVE[n].NVE,
            QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística"));
        if (!nfeb::ValidarNVE(p.NVE[n].NVE))
            Alerta(QStringLiteral("I05a"), QStringLiteral("NVE"), MSG_INVALIDO,
                   QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística"));
    }
    if (p.NVE.Count() > 8)
        Alerta(QStringLiteral("I05a"), QStringLiteral("NVE"), MaxOcorr(8), DESC_ITEM);
    const QString descCEST = QStringLiteral("Código Identificador da Substitução Tributária");
    if (Ver() >= 4.00) {
        if (!p.CEST.isEmpty()) {
            Str(QStringLiteral("I05c"), QStringLiteral("CEST"), 7, 7, 1, zel::texto::SomenteDigitos(p.CEST), descCEST);
            Str(QStringLiteral("I05d"), QStringLiteral("indEscala"), 1, 1, 0, IndEscalaParaStr(p.indEscala),
                QStringLiteral("Indicador de Escala de Produção"));
            Str(QStringLiteral("I05e"), QStringLiteral("CNPJFab"), 14, 14, 0, p.CNPJFab, QStringLiteral("CNPJ(MF)"));
        }
        Str(QStringLiteral("I05f"), QStringLiteral("cBenef"), 10, 10, 0, p.cBenef,
            QStringLiteral("Código de Benefício Fiscal na UF aplicado ao item"));
    } else {
        Str(QStringLiteral("I05w"), QStringLiteral("CEST"), 7, 7, 0, zel::texto::SomenteDigitos(p.CEST), descCEST);
    }
    Str(QStringLiteral("I06"), QStringLiteral("EXTIPI"), 2, 3, 0, p.EXTIPI, QStringLiteral("EX_TIPI"));
    QString guarda;
    Esp(QStringLiteral("I08"), QStringLiteral("CFOP"), 4, 4, 1, SoDigitos(p.CFOP, guarda), QStringLiteral("CFOP"));
    Str(QStringLiteral("I09"), QStringLiteral("uCom"), 1, 6, 1, p.uCom, QStringLiteral("Unidade Comercial"));
    Dec(4, QStringLiteral("I10"), QStringLiteral("qCom"), 0, 15, 1, p.qCom, QStringLiteral("Quantidade Comercial"));
    const int casasUn = Ver() >= 2.00 ? 10 : 4;
    Dec(casasUn, QStringLiteral("I10a"), QStringLiteral("vUnCom"), 0, 21, 1, p.vUnCom,
        QStringLiteral("Valor Unitário de Comercialização"));
    Dec(2, QStringLiteral("I11"), QStringLiteral("vProd"), 0, 15, 1, p.vProd,
        QStringLiteral("Valor Total Bruto dos Produtos ou Serviços"));
    Str(QStringLiteral("I12"), QStringLiteral("cEANTrib"), 0, 14, 1, p.cEANTrib, QStringLiteral("Código de Barra do Item Tributação"));
    Str(QStringLiteral("I13"), QStringLiteral("uTrib"), 1, 6, 1, p.uTrib, QStringLiteral("Unidade Tributável"));
    Dec(4, QStringLiteral("I14"), QStringLiteral("qTrib"), 0, 15, 1, p.qTrib, QStringLiteral("Quantidade Tributável"));
    Dec(casasUn, QStringLiteral("I14a"), QStringLiteral("vUnTrib"), 0, 21, 1, p.vUnTrib,
        QStringLiteral("Valor unitário de Tributação"));
    Dec(2, QStringLiteral("I15"), QStringLiteral("vFrete"), 0, 15, 0, p.vFrete, QStringLiteral("Valor Total do Frete"));
    Dec(2, QStringLiteral("I16"), QStringLiteral("vSeg"), 0, 15, 0, p.vSeg, QStringLiteral("Valor Total do Seguro"));
    Dec(2, QStringLiteral("I17"), QStringLiteral("vDesc"), 0, 15, 0, p.vDesc, QStringLiteral("Valor do desconto"));
    Dec(2, QStringLiteral("I17a"), QStringLiteral("vOutro"), 0, 15, 0, p.vOutro, QStringLiteral("Outras Despesas Acessórias"));
    if (Ver() >= 2.00)
        Str(QStringLiteral("I17b"), QStringLiteral("indTot"), 1, 1, 1, IndicadorTotalParaStr(p.IndTot),
            QStringLiteral("Indicador de soma no total da NFe"));
    GerarDetProdDI(i);
    GerarDetProdDetExport(i);
    Str(QStringLiteral("I30"), QStringLiteral("xPed"), 1, 15, 0, p.xPed, QStringLiteral("Pedido"));
    Str(QStringLiteral("I31"), QStringLiteral("nItemPed"), 6, 6, 0, SoDigitos(p.nItemPed, guarda),
        QStringLiteral("Item do Pedido de Compra da DI – adição"));
    Str(QStringLiteral("I70"), QStringLiteral("nFCI"), 36, 36, 0, p.nFCI, QStringLiteral("Número de Controle da FCI"));
    if (Ver() >= 4.00)
        GerarDetProdRastro(i);
    GerarDetProdVeicProd(i);
    GerarDetProdMed(i);
    GerarDetProdArma(i);
    GerarDetProdComb(i);
    Str(QStringLiteral("L109"), QStringLiteral("nRECOPI"), 20, 20, 0, p.nRECOPI, QStringLiteral("Número do RECOPI"));
    if (!p.nRECOPI.trimmed().isEmpty() && !nfeb::ValidarRECOPI(p.nRECOPI))
        Alerta(QStringLiteral("L109"), QStringLiteral("nRECOPI"), MSG_INVALIDO, QStringLiteral("Número do RECOPI"));
    Fim(QStringLiteral("/prod"));
}

void TNFeW::GerarDetProdDI(int i)
{
    const TDICollection& lista = FNFe.Det[i].Prod.DI;
    for (int j = 0; j < lista.Count(); ++j) {
        const TDICollectionItem& di = lista[j];
        Grupo(QStringLiteral("DI"), QStringLiteral("I18"));
        const QString descNDI = QStringLiteral("Numero do Documento de Importação DI/DSI/DA");
        Str(QStringLiteral("I19"), QStringLiteral("nDI"), 1, 12, 1, di.nDi, descNDI);
        if (!nfeb::ValidarNumeroDI(di.nDi) && !nfeb::ValidarNumeroDSI(di.nDi))
            Alerta(QStringLiteral("I19"), QStringLiteral("nDI"), MSG_INVALIDO, descNDI);
        Dat(QStringLiteral("I20"), QStringLiteral("dDI"), 10, 10, 1, di.dDi, QStringLiteral("Data de registro da DI/DSI/DA"));
        Str(QStringLiteral("I21"), QStringLiteral("xLocDesemb"), 1, 60, 1, di.xLocDesemb, QStringLiteral("Local de Desembaraço"));
        const QString descUFD = QStringLiteral("Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        Str(QStringLiteral("I22"), QStringLiteral("UFDesemb"), 2, 2, 1, di.UFDesemb, descUFD);
        if (!nfeb::ValidarUF(di.UFDesemb))
            Alerta(QStringLiteral("I22"), QStringLiteral("UFDesemb"), MSG_INVALIDO, descUFD);
        Dat(QStringLiteral("I23"), QStringLiteral("dDesemb"), 10, 10, 1, di.dDesemb, QStringLiteral("Data do Desembaraço Aduaneiro"));
        if (Ver() >= 3.00) {
            Str(QStringLiteral("I23a"), QStringLiteral("tpViaTransp"), 2, 2, 1, TipoViaTranspParaStr(di.tpViaTransp),
                QStringLiteral("Via de Transporte Internacional"));
            Dec(2, QStringLiteral("I23b"), QStringLiteral("vAFRMM"), 0, 15, di.tpViaTransp == tvMaritima ? 1 : 0, di.vAFRMM,
                QStringLiteral("Valor da AFRMM"));
            Str(QStringLiteral("I23c"), QStringLiteral("tpIntermedio"), 1, 1, 1, TipoIntermedioParaStr(di.tpIntermedio),
                QStringLiteral("Forma de Importação"));
            Str(QStringLiteral("I23d"), QStringLiteral("CNPJ"), 14, 14, 0, di.CNPJ, QStringLiteral("CNPJ(MF)"));
            Str(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"), 2, 2, 0, di.UFTerceiro, QStringLiteral("Sigla da UF"));
            if (!di.UFTerceiro.isEmpty() && !nfeb::ValidarUF(di.UFTerceiro))
                Alerta(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"), MSG_INVALIDO, QStringLiteral("Sigla da UF"));
        }
        Str(QStringLiteral("I24"), QStringLiteral("cExportador"), 1, 60, 1, di.cExportador, QStringLiteral("Código do exportador"));
        for (int k = 0; k < di.adi.Count(); ++k) {
            const TAdiCollectionItem& a = di.adi[k];
            Grupo(QStringLiteral("adi"), QStringLiteral("I25"));
            Int(QStringLiteral("I26"), QStringLiteral("nAdicao"), 1, 3, 1, a.nAdicao, QStringLiteral("Numero da Adição"));
            Int(QStringLiteral("I27"), QStringLiteral("nSeqAdic"), 1, 3, 1, a.nSeqAdi,
                QStringLiteral("Numero seqüencial do item dentro da adição"));
            Str(QStringLiteral("I28"), QStringLiteral("cFabricante"), 1, 60, 1, a.cFabricante, QStringLiteral("Fabricante"));
            Dec(2, QStringLiteral("I29"), QStringLiteral("vDescDI"), 0, 15, 0, a.vDescDI,
                QStringLiteral("Valor do desconto do item da DI – adição"));
            Str(QStringLiteral("I29a"), QStringLiteral("nDraw"), 9, 11, 0, a.nDraw, QStringLiteral("Número do Drawback"));
            if (!a.nDraw.trimmed().isEmpty() && !nfeb::ValidarAtoDrawback(a.nDraw))
                Alerta(QStringLiteral("I29a"), QStringLiteral("nDraw"), MSG_INVALIDO, QStringLiteral("Número do Drawback"));
            Fim(QStringLiteral("/adi"));
        }
        if (di.adi.Count() > 100)
            Alerta(QStringLiteral("I25"), QStringLiteral("adi"), MaxOcorr(100), DESC_ITEM);
        Fim(QStringLiteral("/DI"));
    }
    if (lista.Count() > 100)
        Alerta(QStringLiteral("I18"), QStringLiteral("DI"), MaxOcorr(100), DESC_ITEM);
}

void TNFeW::GerarDetProdDetExport(int i)
{
    const TdetExportCollection& lista = FNFe.Det[i].Prod.detExport;
    for (int j = 0; j < lista.Count(); ++j) {
        const TdetExportCollectionItem& e = lista[j];
        Grupo(QStringLiteral("detExport"), QStringLiteral("I50"));
        Str(QStringLiteral("I51"), QStringLiteral("nDraw"), 9, 11, 0, e.nDraw, QStringLiteral("Número do Drawback"));
        if (!e.nDraw.trimmed().isEmpty() && !nfeb::ValidarAtoDrawback(e.nDraw))
            Alerta(QStringLiteral("I51"), QStringLiteral("nDraw"), MSG_INVALIDO, QStringLiteral("Número do Drawback"));
        if (!e.nRE.isEmpty() || !e.chNFe.isEmpty()) {
            Grupo(QStringLiteral("exportInd"), QStringLiteral("I52"));
            Str(QStringLiteral("I53"), QStringLiteral("nRE"), 12, 12, 1, e.nRE, QStringLiteral("Número do Registro de Exportação"));
            if (!nfeb::ValidarRegistroExportacao(e.nRE))
                Alerta(QStringLiteral("I53"), QStringLiteral("nRE"), MSG_INVALIDO,
                       QStringLiteral("Número do Registro de Exportação"));
            Esp(QStringLiteral("I54"), QStringLiteral("chNFe"), 44, 44, 1, zel::texto::SomenteDigitos(e.chNFe),
                QStringLiteral("Chave de acesso das NF-e referenciadas"));
            if (!nfeb::ValidarChaveAcesso(e.chNFe))
                Alerta(QStringLiteral("I54"), QStringLiteral("chNFe"), MSG_INVALIDO,
                       QStringLiteral("Chave de acesso das NF-e referenciadas"));
            Dec(4, QStringLiteral("I55"), QStringLiteral("qExport"), 0, 15, 1, e.qExport, QStringLiteral("Qtde Exportada"));
            Fim(QStringLiteral("/exportInd"));
        }
        Fim(QStringLiteral("/detExport"));
    }
    if (lista.Count() > 500)
        Alerta(QStringLiteral("I50"), QStringLiteral("detExport"), MaxOcorr(500), DESC_ITEM);
}

void TNFeW::GerarDetProdRastro(int i)
{
    const TrastroCollection& lista = FNFe.Det[i].Prod.rastro;
    for (int j = 0; j < lista.Count(); ++j) {
        const TrastroCollectionItem& r = lista[j];
        Grupo(QStringLiteral("rastro"), QStringLiteral("I80"));
        Str(QStringLiteral("I81"), QStringLiteral("nLote"), 1, 20, 1, r.nLote, QStringLiteral("Número do Lote do medicamento"));
        Dec(3, QStringLiteral("I82"), QStringLiteral("qLote"), 0, 11, 1, r.qLote,
            QStringLiteral("Quantidade de produto no Lote do medicamento"));
        Dat(QStringLiteral("I83"), QStringLiteral("dFab"), 10, 10, 1, r.dFab, QStringLiteral("Data de fabricação"));
        Dat(QStringLiteral("I84"), QStringLiteral("dVal"), 10, 10, 1, r.dVal, QStringLiteral("Data de validade"));
        Str(QStringLiteral("I85"), QStringLiteral("cAgreg"), 1, 20, 0, r.cAgreg, QStringLiteral("Código de Agregação"));
        Fim(QStringLiteral("/rastro"));
    }
    if (lista.Count() > 500)
        Alerta(QStringLiteral("I80"), QStringLiteral("rastro"), MaxOcorr(500), DESC_ITEM);
}

void TNFeW::GerarDetProdVeicProd(int i)
{
    const TveicProd& v = FNFe.Det[i].Prod.veicProd;
    if (v.chassi.trimmed().isEmpty())
        return;
    const bool v2 = Ver() >= 2.00;
    Grupo(QStringLiteral("veicProd"), QStringLiteral("J01"));
    Str(QStringLiteral("J02"), QStringLiteral("tpOp"), 1, 1, 1, TipoOperacaoParaStr(v.tpOP), QStringLiteral("Tipo da operação"));
    Str(QStringLiteral("J03"), QStringLiteral("chassi"), 17, 17, 1, v.chassi, QStringLiteral("Número do chassi"));
    Str(QStringLiteral("J04"), QStringLiteral("cCor"), 4, 4, 1, v.cCor, QStringLiteral("Cor do Veículo"));
    Str(QStringLiteral("J05"), QStringLiteral("xCor"), 1, 40, 1, v.xCor, QStringLiteral("Descrição da Cor"));
    Str(QStringLiteral("J06"), QStringLiteral("pot"), 1, 4, 1, v.pot, QStringLiteral("Potência Motor"));
    Str(QStringLiteral("J07"), v2 ? QStringLiteral("cilin") : QStringLiteral("CM3"), 4, 4, 1, v.Cilin, QStringLiteral("Cilindradas"));
    Str(QStringLiteral("J08"), QStringLiteral("pesoL"), 0, 9, 1, v.pesoL, QStringLiteral("Peso Líquido (em kg)"));
    Str(QStringLiteral("J09"), QStringLiteral("pesoB"), 0, 9, 1, v.pesoB, QStringLiteral("Peso Bruto (em kg)"));
    Str(QStringLiteral("J10"), QStringLiteral("nSerie"), 0, 9, 1, v.nSerie, QStringLiteral("Número de série"));
    Str(QStringLiteral("J11"), QStringLiteral("tpComb"), 2, 2, 1, v.tpComb, QStringLiteral("Tipo de combustível"));
    Str(QStringLiteral("J12"), QStringLiteral("nMotor"), 0, 21, 1, v.nMotor, QStringLiteral("Número de Motor"));
    Str(QStringLiteral("J13"), v2 ? QStringLiteral("CMT") : QStringLiteral("CMKG"), 9, 9, 1, v.CMT,
        QStringLiteral("Capacidade Máxima de Tração"));
    Str(QStringLiteral("J14"), QStringLiteral("dist"), 0, 4, 1, v.dist, QStringLiteral("Distância entre os eixos"));
    Int(QStringLiteral("J16"), QStringLiteral("anoMod"), 0, 4, 1, v.anoMod, QStringLiteral("Ano do Modelo de Fabricação"));
    Int(QStringLiteral("J17"), QStringLiteral("anoFab"), 0, 4, 1, v.anoFab, QStringLiteral("Ano de Fabricação"));
    Str(QStringLiteral("J18"), QStringLiteral("tpPint"), 0, 1, 1, v.tpPint, QStringLiteral("Tipo de Pintura"));
    Int(QStringLiteral("J19"), QStringLiteral("tpVeic"), 0, 2, 1, v.tpVeic, QStringLiteral("Tipo de Veículo"));
    Int(QStringLiteral("J20"), QStringLiteral("espVeic"), 0, 1, 1, v.espVeic, QStringLiteral("Espécie de veículo"));
    Str(QStringLiteral("J21"), QStringLiteral("VIN"), 0, 1, 1, v.VIN, QStringLiteral("Condição do VIN"));
    Str(QStringLiteral("J22"), QStringLiteral("condVeic"), 0, 1, 1, CondicaoVeiculoParaStr(v.condVeic),
        QStringLiteral("Condições do Veículo"));
    Str(QStringLiteral("J23"), QStringLiteral("cMod"), 0, 6, 1, v.cMod, QStringLiteral("Modelo do Veículo"));
    if (v2) {
        Str(QStringLiteral("J24"), QStringLiteral("cCorDENATRAN"), 0, 2, 1, v.cCorDENATRAN, QStringLiteral("Código da Cor DENATRAN"));
        Int(QStringLiteral("J25"), QStringLiteral("lota"), 1, 3, 1, v.lota, QStringLiteral("Indicador de lotação"));
        Int(QStringLiteral("J26"), QStringLiteral("tpRest"), 1, 1, 1, v.tpRest, QStringLiteral("Restrição"));
    }
    Fim(QStringLiteral("/veicProd"));
}

void TNFeW::GerarDetProdMed(int i)
{
    const TmedCollection& lista = FNFe.Det[i].Prod.med;
    for (int j = 0; j < lista.Count(); ++j) {
        const TmedCollectionItem& m = lista[j];
        Grupo(QStringLiteral("med"), QStringLiteral("K01"));
        if (Ver() >= 4.00) {
            Str(QStringLiteral("K01a"), QStringLiteral("cProdANVISA"), 13, 13, 1, m.cProdANVISA,
                QStringLiteral("Código de Produto da ANVISA"));
        } else {
            Str(QStringLiteral("K02"), QStringLiteral("nLote"), 1, 20, 1, m.nLote, QStringLiteral("Número do Lote do medicamento"));
            Dec(3, QStringLiteral("K03"), QStringLiteral("qLote"), 0, 11, 1, m.qLote,
                QStringLiteral("Quantidade de produto no Lote do medicamento"));
            Dat(QStringLiteral("K04"), QStringLiteral("dFab"), 10, 10, 1, m.dFab, QStringLiteral("Data de fabricação"));
            Dat(QStringLiteral("K05"), QStringLiteral("dVal"), 10, 10, 1, m.dVal, QStringLiteral("Data de validade"));
        }
        Dec(2, QStringLiteral("K06"), QStringLiteral("vPMC"), 0, 15, 1, m.vPMC, QStringLiteral("Preço Máximo ao Consumidor"));
        Fim(QStringLiteral("/med"));
    }
    if (lista.Count() > 500)
        Alerta(QStringLiteral("K01"), QStringLiteral("med"), MaxOcorr(500), DESC_ITEM);
}

void TNFeW::GerarDetProdArma(int i)
{
    const TarmaCollection& lista = FNFe.Det[i].Prod.arma;
    for (int j = 0; j < lista.Count(); ++j) {
        const TarmaCollectionItem& a = lista[j];
        Grupo(QStringLiteral("arma"), QStringLiteral("L01"));
        Str(QStringLiteral("L02"), QStringLiteral("tpArma"), 1, 1, 1, TipoArmaParaStr(a.tpArma),
            QStringLiteral("Indicador do tipo de arma de fogo"));
        Str(QStringLiteral("L03"), QStringLiteral("nSerie"), 1, 15, 1, a.nSerie, QStringLiteral("Número de série"));
        Str(QStringLiteral("L04"), QStringLiteral("nCano"), 1, 15, 1, a.nCano, QStringLiteral("Numero de série do cano"));
        Str(QStringLiteral("L05"), QStringLiteral("descr"), 1, 256, 1, a.descr, QStringLiteral("Descrição completa"));
        Fim(QStringLiteral("/arma"));
    }
    if (lista.Count() > 500)
        Alerta(QStringLiteral("L01"), QStringLiteral("arma"), MaxOcorr(500), DESC_ITEM);
}

void TNFeW::GerarDetProdComb(int i)
{
    const TComb& c = FNFe.Det[i].Prod.comb;
    if (c.cProdANP <= 0)
        return;
    Grupo(QStringLiteral("comb"), QStringLiteral("L01"));
    Int(QStringLiteral("L102"), QStringLiteral("cProdANP"), 9, 9, 1, c.cProdANP, QStringLiteral("Código do produto ANP"));
    if (Ver() >= 4.00) {
        Str(QStringLiteral("LA03"), QStringLiteral("descANP"), 2, 95, 1, c.descANP, QStringLiteral("Descrição do produto conforme ANP"));
        Dec(4, QStringLiteral("LA03a"), QStringLiteral("pGLP"), 1, 5, 0, c.pGLP,
            QStringLiteral("Percentual do GLP derivado do petróleo no produto GLP"));
        Dec(4, QStringLiteral("LA03b"), QStringLiteral("pGNn"), 1, 5, 0, c.pGNn,
            QStringLiteral("Percentual de Gás Natural Nacional – GLGNn para o produto GLP"));
        Dec(4, QStringLiteral("LA03c"), QStringLiteral("pGNi"), 1, 5, 0, c.pGNi,
            QStringLiteral("Percentual de Gás Natural Importado – GLGNi para o produto GLP"));
        Dec(2, QStringLiteral("LA03d"), QStringLiteral("vPart"), 1, 15, 0, c.vPart, QStringLiteral("Valor de partida"));
    } else {
        Dec(4, QStringLiteral("L102a"), QStringLiteral("pMixGN"), 0, 6, 0, c.pMixGN, QStringLiteral("Percentual de Gás Natural"));
    }
    if (!c.CODIF.trimmed().isEmpty())
        Esp(QStringLiteral("L103"), QStringLiteral("CODIF"), 0, 21, 1, c.CODIF,
            QStringLiteral("Código de autorização / registro do CODIF"));
    if (c.qTemp != 0)
        Dec(4, QStringLiteral("L104"), QStringLiteral("qTemp"), 1, 16, 1, c.qTemp,
            QStringLiteral("Quantidade de combustível faturada à temperatura ambiente."));

    auto cide = [&] {
        if (c.CIDE.qBCProd > 0 || c.CIDE.vAliqProd > 0 || c.CIDE.vCIDE > 0) {
            Grupo(QStringLiteral("CIDE"), QStringLiteral("L105"));
            Dec(4, QStringLiteral("L106"), QStringLiteral("qBCProd"), 1, 16, 1, c.CIDE.qBCProd, QStringLiteral("BC da CIDE"));
            Dec(4, QStringLiteral("L107"), QStringLiteral("vAliqProd"), 1, 15, 1, c.CIDE.vAliqProd,
                QStringLiteral("Valor da alíquota (em reais)"));
            Dec(2, QStringLiteral("L108"), QStringLiteral("vCIDE"), 1, 15, 1, c.CIDE.vCIDE, QStringLiteral("Valor da CIDE"));
            Fim(QStringLiteral("/CIDE"));
        }
    };
    const QString descUFCons = QStringLiteral("Sigla da UF de consumo");
    const bool algumICMS = c.ICMS.vBCICMS > 0 || c.ICMS.vICMS > 0 || c.ICMS.vBCICMSST > 0 || c.ICMS.vICMSST > 0 ||
                           c.ICMSInter.vBCICMSSTDest > 0 || c.ICMSInter.vICMSSTDest > 0 ||
                           c.ICMSCons.vBCICMSSTCons > 0 || c.ICMSCons.vICMSSTCons > 0;
    if (Ver() >= 2.00 || !algumICMS) {
        Str(QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, c.UFcons, descUFCons);
        if (!nfeb::ValidarUF(c.UFcons))
            Alerta(QStringLiteral("L120"), QStringLiteral("UFcons"), MSG_INVALIDO, descUFCons);
        cide();
        if (c.encerrante.nBico > 0) {
            const Tencerrante& e = c.encerrante;
            Grupo(QStringLiteral("encerrante"), QStringLiteral("LA11"));
            Int(QStringLiteral("LA12"), QStringLiteral("nBico"), 1, 3, 1, e.nBico, QStringLiteral("Número de identificação do bico"));
            Int(QStringLiteral("LA13"), QStringLiteral("nBomba"), 1, 3, 0, e.nBomba, QStringLiteral("Número de identificação da bomba"));
            Int(QStringLiteral("LA14"), QStringLiteral("nTanque"), 1, 3, 1, e.nTanque, QStringLiteral("Número de identificação do tanque"));
            Dec(3, QStringLiteral("LA15"), QStringLiteral("vEncIni"), 1, 15, 1, e.vEncIni,
                QStringLiteral("Valor do Encerrante no início do abastecimento"));
            Dec(3, QStringLiteral("LA16"), QStringLiteral("vEncFin"), 1, 15, 1, e.vEncFin,
                QStringLiteral("Valor do Encerrante no final do abastecimento"));
            Fim(QStringLiteral("/encerrante"));
        }
    } else {
        cide();
        Grupo(QStringLiteral("ICMSComb"), QStringLiteral("L109"));
        Dec(2, QStringLiteral("L110"), QStringLiteral("vBCICMS"), 1, 15, 1, c.ICMS.vBCICMS, QStringLiteral("BC do ICMS"));
        Dec(2, QStringLiteral("L111"), QStringLiteral("vICMS"), 1, 15, 1, c.ICMS.vICMS, QStringLiteral("Valor do ICMS"));
        Dec(2, QStringLiteral("L112"), QStringLiteral("vBCICMSST"), 1, 15, 1, c.ICMS.vBCICMSST, QStringLiteral("BC do ICMS ST retido"));
        Dec(2, QStringLiteral("L113"), QStringLiteral("vICMSST"), 1, 15, 1, c.ICMS.vICMSST,
            QStringLiteral("Valor do ICMS Substituição Tributaria"));
        Fim(QStringLiteral("/ICMSComb"));
        if (c.ICMSInter.vBCICMSSTDest > 0 || c.ICMSInter.vICMSSTDest > 0) {
            Grupo(QStringLiteral("ICMSInter"), QStringLiteral("L114"));
            Dec(2, QStringLiteral("L115"), QStringLiteral("vBCICMSSTDest"), 1, 15, 1, c.ICMSInter.vBCICMSSTDest,
                QStringLiteral("BC do ICMS ST da UF de destino"));
            Dec(2, QStringLiteral("L116"), QStringLiteral("vICMSSTDest"), 1, 15, 1, c.ICMSInter.vICMSSTDest,
                QStringLiteral("Valor do ICMS Substituição Tributaria da UF de Destino"));
            Fim(QStringLiteral("/ICMSInter"));
        }
        if (c.ICMSCons.vBCICMSSTCons > 0 || c.ICMSCons.vICMSSTCons > 0 || !c.ICMSCons.UFcons.trimmed().isEmpty()) {
            Grupo(QStringLiteral("ICMSCons"), QStringLiteral("L117"));
            Dec(2, QStringLiteral("L118"), QStringLiteral("vBCICMSSTCons"), 1, 15, 1, c.ICMSCons.vBCICMSSTCons,
                QStringLiteral("Valor do ICMS ST da UF de consumo"));
            Dec(2, QStringLiteral("L119"), QStringLiteral("vICMSSTCons"), 1, 15, 1, c.ICMSCons.vICMSSTCons,
                QStringLiteral("Valor do ICMS Substituição Tributaria da UF de Consumo"));
            Str(QStringLiteral("L120"), QStringLiteral("UFCons"), 2, 2, 1, c.ICMSCons.UFcons, descUFCons);
            if (!nfeb::ValidarUF(c.ICMSCons.UFcons))
                Alerta(QStringLiteral("L120"), QStringLiteral("UFcons"), MSG_INVALIDO, descUFCons);
            Fim(QStringLiteral("/ICMSCons"));
        }
    }
    Fim(QStringLiteral("/comb"));
}
