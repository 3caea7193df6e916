#pragma once
// The one table of genuine notes a supplier may send: the program's fixture note with elements of
// the published layout the program's writer never writes (the technical notes up to 2023, the
// monophase fuel situations, the tax reform's groups of 2025/2026), each row once, all of them
// together, and a group of a later technical note that no reader takes. Each row puts its elements
// into the unsigned note in their places; AutorizadaPeloFornecedor signs it as the fixtures'
// supplier and wraps it in the authority's protocol. Every reader of outside notes takes them all:
// the door admits them, the readers read what they read before, and the text kept holds the
// groups no reader takes.
#include "nfe_model/nfe.h"
#include "support/assinatura_teste.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"

#include <QList>
#include <QRegularExpression>
#include <functional>

namespace zeltest {

struct NotaGenuina {
    const char* nome;
    std::function<QByteArray(QByteArray)> acrescentar; // the unsigned note with the row's elements
    QList<QByteArray> guardados; // texts the kept XML must hold (groups no reader takes)
    // What the readers take of the row's elements, put into the model read from the note without
    // them (nothing for the elements no reader takes).
    std::function<void(TNFe&)> lido;
    // The first item's ICMS situation as stored (empty: the fixture's own).
    QByteArray cst;
};

namespace genuinas {

// texto put before every occurrence of ancora (after it when depois), or before the first only.
inline QByteArray Inserir(QByteArray x, const QByteArray& ancora, const QByteArray& texto, bool depois = false,
                          bool todos = true)
{
    for (qsizetype i = x.indexOf(ancora); i >= 0; i = todos ? x.indexOf(ancora, i + texto.size() + ancora.size()) : -1)
        x.insert(depois ? i + ancora.size() : i, texto);
    return x;
}

// texto put at the end of each group named grupo (the first only unless todos).
inline QByteArray NoFimDe(const QByteArray& x, const char* grupo, const QByteArray& texto, bool todos = true)
{
    return Inserir(x, QByteArray("</") + grupo + '>', texto, false, todos);
}

// texto put before the element antes inside each prod, or at its end when the prod has none.
inline QByteArray NoProdAntesDe(QByteArray x, const QByteArray& antes, const QByteArray& texto)
{
    for (qsizetype ini = x.indexOf("<prod>"); ini >= 0; ini = x.indexOf("<prod>", ini + 1)) {
        const qsizetype fim = x.indexOf("</prod>", ini);
        const qsizetype a = x.indexOf("<" + antes + ">", ini);
        x.insert(a >= 0 && a < fim ? a : fim, texto);
    }
    return x;
}

// The first item's ICMS situation group replaced by grupo.
inline QByteArray TrocarSituacao(QByteArray x, const QByteArray& grupo)
{
    const qsizetype ini = x.indexOf("<ICMS>") + 6, fim = x.indexOf("</ICMS>", ini);
    return x.replace(ini, fim - ini, grupo);
}

// The vez-th ICMS 00 of the note written as the situation cst (whose group has the same fields
// first), with campos, fields of a later technical note, at its end.
inline QByteArray ComoSituacao(QByteArray x, int vez, const QByteArray& cst, const QByteArray& campos)
{
    qsizetype ini = -1;
    for (int k = 0; k < vez; ++k)
        if ((ini = x.indexOf("<ICMS00>", ini + 1)) < 0)
            return x;
    const qsizetype fim = x.indexOf("</ICMS00>", ini) + 9;
    QByteArray grupo = x.mid(ini, fim - ini);
    grupo.replace("ICMS00>", "ICMS" + cst + '>').replace("<CST>00</CST>", "<CST>" + cst + "</CST>");
    grupo.insert(grupo.lastIndexOf("</"), campos);
    return x.replace(ini, fim - ini, grupo);
}

// The first item's ICMS amounts (vBC, vICMS, vFCP, those it writes) taken off ICMSTot, for a
// situation group without them to replace its own: each written total stays the sum of its items,
// as the authority authorises a note.
inline QByteArray SemICMSDoPrimeiroItem(QByteArray x)
{
    const qsizetype ini = x.indexOf("<ICMS>");
    const QByteArray grupo = x.mid(ini, x.indexOf("</ICMS>", ini) - ini);
    const qsizetype tot = x.indexOf("<ICMSTot>");
    for (const char* campo : {"vBC", "vICMS", "vFCP"}) {
        const QByteArray abre = QByteArray("<") + campo + '>', fecha = QByteArray("</") + campo + '>';
        const qsizetype a = grupo.indexOf(abre);
        const qsizetype t = x.indexOf(abre, tot) + abre.size();
        if (a < 0 || t < abre.size())
            continue;
        const double item = grupo.mid(a + abre.size(), grupo.indexOf(fecha, a) - a - abre.size()).toDouble();
        const qsizetype f = x.indexOf(fecha, t);
        x.replace(t, f - t, QByteArray::number(x.mid(t, f - t).toDouble() - item, 'f', 2));
    }
    return x;
}

} // namespace genuinas

inline QList<NotaGenuina> NotasGenuinas()
{
    using namespace genuinas;
    const QByteArray chaveRef = "35260311222333000181550010000000011000000019";
    const QByteArray icms02 = "<ICMS02><orig>0</orig><CST>02</CST><qBCMono>100.0000</qBCMono><adRemICMS>1.2571</adRemICMS>"
                              "<vICMSMono>125.71</vICMSMono></ICMS02>";
    const QByteArray icms15 = "<ICMS15><orig>0</orig><CST>15</CST><qBCMono>100.0000</qBCMono><adRemICMS>1.2571</adRemICMS>"
                              "<vICMSMono>125.71</vICMSMono><qBCMonoReten>50.0000</qBCMonoReten>"
                              "<adRemICMSReten>1.2571</adRemICMSReten><vICMSMonoReten>62.86</vICMSMonoReten>"
                              "<pRedAdRem>10.00</pRedAdRem><motRedAdRem>1</motRedAdRem></ICMS15>";
    const QByteArray icms53 = "<ICMS53><orig>0</orig><CST>53</CST><qBCMono>100.0000</qBCMono><adRemICMS>1.2571</adRemICMS>"
                              "<vICMSMonoOp>125.71</vICMSMonoOp><pDif>50.0000</pDif><vICMSMonoDif>62.86</vICMSMonoDif>"
                              "<vICMSMono>62.85</vICMSMono></ICMS53>";
    const QByteArray icms61 = "<ICMS61><orig>0</orig><CST>61</CST><qBCMonoRet>100.0000</qBCMonoRet>"
                              "<adRemICMSRet>1.2571</adRemICMSRet><vICMSMonoRet>125.71</vICMSMonoRet></ICMS61>";
    // The monophase totals in ICMSTot, before its vProd: the sums of the item's quantities and tax;
    // the first item's ICMS of its former situation taken off the ICMS totals.
    const auto mono = [](const QByteArray& grupo, const QByteArray& totais) {
        return [grupo, totais](QByteArray x) {
            x = TrocarSituacao(SemICMSDoPrimeiroItem(x), grupo);
            const qsizetype tot = x.indexOf("<ICMSTot>");
            return x.insert(x.indexOf("<vProd>", tot), totais);
        };
    };
    const QByteArray totaisProprio = "<qBCMono>100.0000</qBCMono><vICMSMono>125.71</vICMSMono>";

    struct Parte {
        const char* nome;
        std::function<QByteArray(QByteArray)> f;
        QList<QByteArray> guardados;
        std::function<void(TNFe&)> lido = [](TNFe&) {};
    };
    const QList<Parte> partes = {
        {"cBarra e cBarraTrib", [](QByteArray x) {
             x = Inserir(x, "</cEAN>", "<cBarra>7891234567895</cBarra>", true);
             return Inserir(x, "</cEANTrib>", "<cBarraTrib>7891234567895</cBarraTrib>", true);
         }, {"<cBarra>7891234567895</cBarra>", "<cBarraTrib>7891234567895</cBarraTrib>"}},
        {"crédito presumido", [](QByteArray x) {
             return NoProdAntesDe(x, "CFOP", "<gCred><cCredPresumido>SP800001</cCredPresumido><pCredPresumido>7.0000"
                                             "</pCredPresumido><vCredPresumido>7.00</vCredPresumido></gCred>");
         }, {"<cCredPresumido>SP800001</cCredPresumido>"}},
        // (the FCP's deferral in the deferred situation, the ST's relief in the second item's, when there is one)
        {"desoneração e diferimento do FCP", [](QByteArray x) {
             x = ComoSituacao(x, 2, "90", "<vICMSSTDeson>1.00</vICMSSTDeson><motDesICMSST>3</motDesICMSST>");
             return ComoSituacao(x, 1, "51", "<pFCPDif>50.0000</pFCPDif><vFCPDif>0.50</vFCPDif><vFCPEfet>0.50</vFCPEfet>");
         }, {"<vFCPEfet>0.50</vFCPEfet></ICMS51>"}, [](TNFe& n) {
             n.Det[0].Imposto.ICMS.CST = cst51;
             if (n.Det.Count() > 1)
                 n.Det[1].Imposto.ICMS.CST = cst90;
         }},
        {"observações do item", [](QByteArray x) {
             return NoFimDe(x, "det", "<obsItem><obsCont xCampo=\"Lote\"><xTexto>A1</xTexto></obsCont></obsItem>");
         }, {"<obsItem>"}},
        {"Nota Fiscal Fácil e embalagem", [](QByteArray x) {
             x = NoFimDe(x, "prod", "<infProdNFF><cProdFisco>12345678901234</cProdFisco><cOperNFF>12345</cOperNFF>"
                                    "</infProdNFF>");
             return NoFimDe(x, "prod", "<infProdEmb><xEmb>CAIXA</xEmb><qVolEmb>12.000</qVolEmb><uEmb>UN</uEmb>"
                                       "</infProdEmb>");
         }, {"<infProdNFF>", "<infProdEmb>"}},
        {"combustível com origem e biodiesel", [](QByteArray x) {
             return NoFimDe(x, "prod", "<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><UFCons>SP</UFCons>"
                                       "<pBio>12.0000</pBio><origComb><indImport>0</indImport><cUFOrig>35</cUFOrig>"
                                       "<pOrig>100.0000</pOrig></origComb></comb>",
                            false);
         }, {"<pBio>12.0000</pBio>", "<indImport>0</indImport>"}, [](TNFe& n) {
             TComb& c = n.Det[0].Prod.comb;
             c.cProdANP = 210203001;
             c.descANP = QStringLiteral("GLP");
             c.UFcons = c.ICMSCons.UFcons = QStringLiteral("SP");
         }},
        {"pagamento com CNPJ, UF e terminal", [](QByteArray x) {
             x = Inserir(x, "</vPag>", "<dPag>2026-01-05</dPag><CNPJPag>11222333000181</CNPJPag><UFPag>SP</UFPag>", true,
                         false);
             return Inserir(x, "</detPag>", "<card><tpIntegra>2</tpIntegra><CNPJReceb>11222333000181</CNPJReceb>"
                                            "<idTermPag>TERM01</idTermPag></card>", false, false);
         }, {"<CNPJPag>11222333000181</CNPJPag>", "<idTermPag>TERM01</idTermPag>"},
         [](TNFe& n) { n.pag[0].tpIntegra = tiPagNaoIntegrado; }},
        {"nota referenciada com sigilo", [chaveRef](QByteArray x) {
             return NoFimDe(x, "ide", "<NFref><refNFeSig>" + chaveRef + "</refNFeSig></NFref>");
         }, {"<refNFeSig>"}, [](TNFe& n) { n.Ide.NFref.Add(); }},
        {"solicitação da Nota Fiscal Fácil e produtos agropecuários", [](QByteArray x) {
             return NoFimDe(x, "infNFe", "<infSolicNFF><xSolic>Solicitada pelo portal</xSolic></infSolicNFF>"
                                         "<agropecuario><defensivo><nReceituario>123</nReceituario><CPFRespTec>"
                                         "11144477735</CPFRespTec></defensivo></agropecuario>");
         }, {"<xSolic>Solicitada pelo portal</xSolic>", "<agropecuario>"}},
        {"grupo de uma nota técnica futura", [](QByteArray x) {
             return NoFimDe(x, "prod", "<gFuturo><xInfo>novo</xInfo><nCodigo>1</nCodigo></gFuturo>", false);
         }, {"<gFuturo><xInfo>novo</xInfo><nCodigo>1</nCodigo></gFuturo>"}},
    };
    // The tax reform's groups, in the items (IBS, CBS, the selective tax, the item's value, a
    // document referred to), in ide and in the total.
    const Parte reforma = {"grupos da reforma tributária", [chaveRef](QByteArray x) {
        x = Inserir(x, "</cMunFG>", "<cMunFGIBS>3550308</cMunFGIBS>", true, false);
        x = NoFimDe(x, "ide", "<gCompraGov><tpEnteGov>1</tpEnteGov><pRedutor>10.0000</pRedutor><tpOperGov>1</tpOperGov>"
                              "</gCompraGov>");
        x = NoFimDe(x, "imposto",
                    "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>100.00</vBCIS><pIS>1.0000</pIS>"
                    "<vIS>1.00</vIS></IS><IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib><gIBSCBS><vBC>100.00</vBC>"
                    "<gIBSUF><pIBSUF>0.1000</pIBSUF><gDif><pDif>0.0000</pDif><vDif>0.00</vDif></gDif><vIBSUF>0.10"
                    "</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.10"
                    "</vIBS><gCBS><pCBS>0.9000</pCBS><gRed><pRedAliq>0.0000</pRedAliq><pAliqEfet>0.9000</pAliqEfet>"
                    "</gRed><vCBS>0.90</vCBS></gCBS></gIBSCBS></IBSCBS>");
        x = NoFimDe(x, "det", "<vItem>101.00</vItem><DFeReferenciado><chaveAcesso>" + chaveRef +
                                  "</chaveAcesso><nItem>1</nItem></DFeReferenciado>");
        return NoFimDe(x, "total",
                       "<ISTot><vIS>1.00</vIS></ISTot><IBSCBSTot><vBCIBSCBS>100.00</vBCIBSCBS><gIBS><gIBSUF><vDif>0.00"
                       "</vDif><vDevTrib>0.00</vDevTrib><vIBSUF>0.10</vIBSUF></gIBSUF><gIBSMun><vDif>0.00</vDif>"
                       "<vDevTrib>0.00</vDevTrib><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>0.10</vIBS><vCredPres>0.00"
                       "</vCredPres><vCredPresCondSus>0.00</vCredPresCondSus></gIBS><gCBS><vDif>0.00</vDif><vDevTrib>"
                       "0.00</vDevTrib><vCBS>0.90</vCBS><vCredPres>0.00</vCredPres><vCredPresCondSus>0.00"
                       "</vCredPresCondSus></gCBS></IBSCBSTot><vNFTot>101.00</vNFTot>");
    }, {"<cMunFGIBS>3550308</cMunFGIBS>", "<gCompraGov>", "<IBSCBS><CST>000</CST>", "<IS><CSTIS>", "<vItem>101.00</vItem>",
        "<DFeReferenciado>", "<IBSCBSTot>", "<ISTot>", "<vNFTot>101.00</vNFTot>"}};

    // The monophase situations: the first item's ICMS is that group, and the totals carry its
    // quantity and tax in place of its former ICMS.
    const auto lidoMono = [](TdcCSTIcms cst, const std::function<void(TICMS&)>& campos) {
        return [cst, campos](TNFe& n) {
            TICMS& m = n.Det[0].Imposto.ICMS;
            TICMSTot& t = n.Total.ICMSTot;
            t.vBC -= m.vBC;
            t.vICMS -= m.vICMS;
            t.vFCP -= m.vFCP;
            m = TICMS();
            m.CST = cst;
            campos(m);
            t.qBCMono = m.qBCMono;
            t.vICMSMono = m.vICMSMono;
            t.qBCMonoReten = m.qBCMonoReten;
            t.vICMSMonoReten = m.vICMSMonoReten;
            t.qBCMonoRet = m.qBCMonoRet;
            t.vICMSMonoRet = m.vICMSMonoRet;
        };
    };
    QList<NotaGenuina> r;
    for (const Parte& p : partes)
        r << NotaGenuina{p.nome, p.f, p.guardados, p.lido, {}};
    r << NotaGenuina{reforma.nome, reforma.f, reforma.guardados, reforma.lido, {}};
    r << NotaGenuina{"ICMS 02 monofásico", mono(icms02, totaisProprio), {"<adRemICMS>1.2571</adRemICMS>"}, lidoMono(cst02, [](TICMS& m) {
                         m.qBCMono = 100;
                         m.adRemICMS = 1.2571;
                         m.vICMSMono = 125.71;
                     }), "02"};
    r << NotaGenuina{"ICMS 15 monofásico com retenção", mono(icms15, totaisProprio + "<qBCMonoReten>50.0000</qBCMonoReten><vICMSMonoReten>62.86"
                                                                    "</vICMSMonoReten>"),
                     {"<motRedAdRem>1</motRedAdRem>"},
                     lidoMono(cst15, [](TICMS& m) {
                         m.qBCMono = 100;
                         m.adRemICMS = 1.2571;
                         m.vICMSMono = 125.71;
                         m.qBCMonoReten = 50;
                         m.adRemICMSReten = 1.2571;
                         m.vICMSMonoReten = 62.86;
                         m.pRedAdRem = 10;
                         m.motRedAdRem = 1;
                     }), "15"};
    r << NotaGenuina{"ICMS 53 monofásico diferido", mono(icms53, "<qBCMono>100.0000</qBCMono><vICMSMono>62.85</vICMSMono>"),
                     {"<vICMSMonoDif>62.86</vICMSMonoDif>"},
                     lidoMono(cst53, [](TICMS& m) {
                         m.qBCMono = 100;
                         m.adRemICMS = 1.2571;
                         m.vICMSMonoOp = 125.71;
                         m.pDif = 50;
                         m.vICMSMonoDif = 62.86;
                         m.vICMSMono = 62.85;
                     }), "53"};
    // The deferred quantity and rate of the monophase note's first versions, beside the later fields.
    const QByteArray icms53Dif = QByteArray(icms53).replace("<vICMSMonoDif>", "<qBCMonoDif>50.0000</qBCMonoDif>"
                                                                              "<adRemICMSDif>1.2571</adRemICMSDif>"
                                                                              "<vICMSMonoDif>");
    r << NotaGenuina{"ICMS 53 monofásico diferido com a quantidade e a alíquota diferidas",
                     mono(icms53Dif, "<qBCMono>100.0000</qBCMono><vICMSMono>62.85</vICMSMono>"),
                     {"<qBCMonoDif>50.0000</qBCMonoDif><adRemICMSDif>1.2571</adRemICMSDif>"},
                     lidoMono(cst53, [](TICMS& m) {
                         m.qBCMono = 100;
                         m.adRemICMS = 1.2571;
                         m.vICMSMonoOp = 125.71;
                         m.pDif = 50;
                         m.vICMSMonoDif = 62.86;
                         m.vICMSMono = 62.85;
                     }), "53"};
    r << NotaGenuina{"ICMS 61 monofásico retido antes", mono(icms61, "<qBCMonoRet>100.0000</qBCMonoRet><vICMSMonoRet>125.71</vICMSMonoRet>"),
                     {"<vICMSMonoRet>125.71</vICMSMonoRet>"},
                     lidoMono(cst61, [](TICMS& m) {
                         m.qBCMonoRet = 100;
                         m.adRemICMSRet = 1.2571;
                         m.vICMSMonoRet = 125.71;
                     }), "61"};
    // All of them in one note (the monophase situation apart: one per item).
    NotaGenuina todas{"todos juntos", {}, {}, {}, {}};
    QList<Parte> todasAsPartes = partes;
    todasAsPartes << reforma;
    for (const Parte& p : todasAsPartes)
        todas.guardados << p.guardados;
    todas.acrescentar = [todasAsPartes](QByteArray x) {
        for (const Parte& p : todasAsPartes)
            x = p.f(x);
        return x;
    };
    todas.lido = [todasAsPartes](TNFe& n) {
        for (const Parte& p : todasAsPartes)
            p.lido(n);
    };
    r << todas;
    return r;
}

// A note signed by the fixtures' supplier and wrapped in the authority's protocol (authorised).
struct NotaAutorizada {
    QByteArray xml; // the nfeProc
    QString chave;
};
inline NotaAutorizada AutorizadaPeloFornecedor(const QByteArray& nfe, const QString& nProt = QStringLiteral("135260000000001"),
                                               const QByteArray& pfx = certificadosTeste().fornecedor.pfx)
{
    const QByteArray assinado = AssinarComo(pfx, nfe, "NFe", "infNFe");
    static const QRegularExpression id("Id=\"NFe([0-9A-Z]{44})\""), digest("<DigestValue>([^<]+)</DigestValue>");
    NotaAutorizada a;
    a.chave = id.match(QString::fromUtf8(assinado)).captured(1);
    a.xml = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + assinado +
            ProtNFe(a.chave, 100, QStringLiteral("Autorizado o uso da NF-e"), nProt,
                    digest.match(QString::fromUtf8(assinado)).captured(1))
                .toUtf8() +
            "</nfeProc>";
    return a;
}

} // namespace zeltest
