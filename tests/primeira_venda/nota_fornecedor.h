#pragma once
// Suppliers' notes to the demo company (11.222.333/0001-81, São Paulo) as a supplier's own program
// writes them under the published NF-e layout 4.00, written here element by element (never by the
// program's writer), signed by the fixtures' supplier 44.555.666/0001-81 and wrapped in the
// authority's protocol of their key and digest.
#include "support/notas_genuinas.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace nota_fornecedor {

// One item: what goes inside <det>, its prod's figures and its imposto as written.
struct Item {
    QByteArray cProd, xProd, ncm, cfop;
    QByteArray qCom, vUnCom, vProd;
    QByteArray imposto;   // the <imposto> group's content
    QByteArray uCom = "UN";
};

// The access key of the supplier's note numbered nNF, of the month of `emissao`.
inline QString Chave(const QDate& emissao, int nNF)
{
    const QString semDV = QStringLiteral("35") + emissao.toString(QStringLiteral("yyMM")) +
                          QStringLiteral("44555666000181") + QStringLiteral("55") + QStringLiteral("001") +
                          QStringLiteral("%1").arg(nNF, 9, 10, QLatin1Char('0')) + QStringLiteral("1") +
                          QStringLiteral("%1").arg(nNF * 7919 % 100000000 + 10000000, 8, 10, QLatin1Char('0'));
    int soma = 0, peso = 2;
    for (int i = semDV.size() - 1; i >= 0; --i) {
        soma += semDV[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return semDV + QString::number(resto < 2 ? 0 : 11 - resto);
}

// The whole note, unsigned: the items and the ICMSTot's content (in the layout's order) as given.
inline QByteArray Nota(const QDate& emissao, int nNF, const QList<Item>& itens, const QByteArray& icmsTot,
                       const QByteArray& vNF)
{
    const QByteArray chave = Chave(emissao, nNF).toLatin1();
    QByteArray det;
    for (int i = 0; i < itens.size(); ++i) {
        const Item& it = itens[i];
        det += "<det nItem=\"" + QByteArray::number(i + 1) + "\"><prod><cProd>" + it.cProd +
               "</cProd><cEAN>SEM GTIN</cEAN><xProd>" + it.xProd + "</xProd><NCM>" + it.ncm + "</NCM><CFOP>" +
               it.cfop + "</CFOP><uCom>" + it.uCom + "</uCom><qCom>" + it.qCom + "</qCom><vUnCom>" + it.vUnCom +
               "</vUnCom><vProd>" + it.vProd + "</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>" + it.uCom + "</uTrib><qTrib>" +
               it.qCom + "</qTrib><vUnTrib>" + it.vUnCom + "</vUnTrib><indTot>1</indTot></prod><imposto>" +
               it.imposto + "</imposto></det>";
    }
    const QByteArray dhEmi = emissao.toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "T08:00:00-03:00";
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + chave +
           "\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>" + chave.mid(35, 8) +
           "</cNF><natOp>Venda de mercadoria</natOp><mod>55</mod><serie>1</serie><nNF>" + QByteArray::number(nNF) +
           "</nNF><dhEmi>" + dhEmi + "</dhEmi><dhSaiEnt>" + dhEmi +
           "</dhSaiEnt><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis>"
           "<cDV>" + chave.right(1) +
           "</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
           "<verProc>Fornecedor 2.1</verProc></ide>"
           "<emit><CNPJ>44555666000181</CNPJ><xNome>Distribuidora Paulista de Ferragens Ltda</xNome>"
           "<xFant>Ferragens Paulista</xFant><enderEmit><xLgr>Rua do Gasometro</xLgr><nro>410</nro>"
           "<xBairro>Bras</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><CEP>03004000</CEP>"
           "<cPais>1058</cPais><xPais>Brasil</xPais><fone>1132271000</fone></enderEmit><IE>114814878119</IE>"
           "<CRT>3</CRT></emit>"
           "<dest><CNPJ>11222333000181</CNPJ><xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"
           "<enderDest><xLgr>Rua das Industrias</xLgr><nro>100</nro><xBairro>Centro</xBairro><cMun>3550308</cMun>"
           "<xMun>Sao Paulo</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>Brasil</xPais></enderDest>"
           "<indIEDest>1</indIEDest><IE>110042490114</IE></dest>" +
           det + "<total><ICMSTot>" + icmsTot + "</ICMSTot></total><transp><modFrete>9</modFrete></transp>"
           "<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>" + vNF + "</vPag></detPag></pag>"
           "<infAdic><infCpl>Pedido 4471</infCpl></infAdic></infNFe></NFe>";
}

// The same note signed by the fixtures' supplier and wrapped in the authority's protocol.
inline zeltest::NotaAutorizada Autorizada(const QByteArray& nota)
{
    return zeltest::AutorizadaPeloFornecedor(nota, QStringLiteral("135260000004471"));
}

} // namespace nota_fornecedor
