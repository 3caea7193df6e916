// Fuzz target: the DANFE's NF-e XML reader and its calculations on random text and on a valid
// distribution file with the input spliced into one of its fields. Bad input must end in the
// reader's or the calculation's error (the print reports both), never in a crash or a hang.
#include "talvorenfe/danfe/danfe_calculo.h"
#include "talvorenfe/danfe/danfe_dados.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace talvorenfe::danfe;

namespace {

const char* const MODELO =
    "<nfeProc><NFe><infNFe Id=\"NFe35110111222333000181550010000012341123456780\">"
    "<ide><cUF>35</cUF><indPag>1</indPag><nNF>@1</nNF><dEmi>2011-01-15</dEmi><tpNF>1</tpNF><tpEmis>@2</tpEmis>"
    "<tpAmb>1</tpAmb></ide><emit><CNPJ>11222333000181</CNPJ><xNome>E</xNome><enderEmit><xLgr>R</xLgr><nro>1</nro>"
    "<fone>@3</fone><CEP>01001000</CEP></enderEmit></emit><dest><CPF>@4</CPF><enderDest><nro>0</nro></enderDest></dest>"
    "<det nItem=\"1\"><prod><cProd>A</cProd><xProd>@5</xProd><CFOP>5102</CFOP><qCom>1</qCom><vUnCom>1</vUnCom>"
    "<vProd>@6</vProd><med><nLote>L</nLote><dFab>@7</dFab><dVal>2013-01-31</dVal></med></prod><imposto><ICMS><ICMSSN900>"
    "<orig>0</orig><CSOSN>900</CSOSN><vBC>@8</vBC><pICMS>1</pICMS><vICMS>1</vICMS></ICMSSN900></ICMS></imposto></det>"
    "<total><ICMSTot><vNF>@9</vNF><vST>@6</vST></ICMSTot></total><transp><modFrete>1</modFrete>"
    "<vol><qVol>@1</qVol><esp>C</esp><pesoL>@6</pesoL></vol><vol><nVol>2</nVol></vol></transp>"
    "<cobr><dup><nDup>1</nDup><dVenc>@7</dVenc><vDup>@9</vDup></dup></cobr><infAdic><infCpl>@5</infCpl></infAdic>"
    "</infNFe></NFe><protNFe><infProt><nProt>@5</nProt></infProt></protNFe></nfeProc>";

void roda(const QByteArray& xml, bool protocolo)
{
    try {
        const DadosDanfe d = leDadosDanfeXml(xml, protocolo);
        if (!d.temNota) return;
        ControlesDanfe c;
        OpcoesCalculo op;
        const CalculadosDanfe n = calculaNota(d, c, op);
        for (const QString& nome : n.valores.keys()) (void)n.texto(nome);
        for (const RegistroDanfe& r : d.itens) {
            const CalculadosDanfe i = calculaItem(r, op);
            for (const QString& nome : i.valores.keys()) (void)i.texto(nome);
        }
    } catch (const ErroLeituraDanfe&) {
    } catch (const ErroCalculoDanfe&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray entrada(reinterpret_cast<const char*>(data), int(size));
    roda(entrada, true);
    if (size == 0) return 0;
    // the input's first byte picks the slot, the rest is the text (escaped as XML would carry it)
    const QByteArray texto = QString::fromUtf8(entrada.mid(1)).toHtmlEscaped().toUtf8();
    QByteArray xml(MODELO);
    const QByteArray marca = "@" + QByteArray::number(1 + data[0] % 9);
    for (int i = 1; i <= 9; ++i) {
        const QByteArray m = "@" + QByteArray::number(i);
        xml.replace(m, m == marca ? texto : QByteArray("1"));
    }
    roda(xml, (data[0] & 0x80) != 0);
    return 0;
}
