// The shared library's DANFE written as a PDF, as its export does, for a note whose issuer's name is
// one long unbroken word (a file that was never meant to be printed, or a name pasted without
// blanks): the time should grow with the name's length, not with its square. Reports characters
// per second, for the PDF and for the layout alone.
#include "principal.h"
#include "talvorenfe/danfe/danfe_impressao.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Every host dialog answered without a screen; the configuration's defaults but the logo's file.
struct AmbienteBench : talvorenfe::danfe::AmbienteDanfe {
    QString leConfiguracao(const QString& nome, const QString& padrao) override
    {
        return nome == QLatin1String("DanfeLogo") ? logo : padrao;
    }
    void mostraMensagem(const QString& texto) override { mensagem = texto; }
    QString abreArquivo(const QString&, const QString&) override { return {}; }
    QString salvaArquivo(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    void imprime(const zel::report::Documento&) override {}
    void visualiza(const zel::report::Documento&, const QString&) override {}
    QString logo, mensagem;
};

// The name: letters and digits in a sequence that does not repeat within a line, as a pasted text
// would be, of `n` characters (one byte each: 900,000 of them stay within a note's 1 MiB).
QString NomeLongo(qsizetype n)
{
    static const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz");
    QString s;
    s.reserve(n);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s += letras.at(x % letras.size());
    }
    return s;
}

QByteArray Nota(const QString& nome)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
           "versao=\"2.00\"><NFe><infNFe Id=\"NFe35110111222333000181550010000012341123456780\" versao=\"2.00\"><ide>"
           "<cUF>35</cUF><cNF>12345678</cNF><natOp>VENDA</natOp><indPag>1</indPag><mod>55</mod><serie>1</serie>"
           "<nNF>1234</nNF><dEmi>2011-01-15</dEmi><tpNF>1</tpNF><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1"
           "</tpEmis><cDV>0</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><procEmi>0</procEmi><verProc>2.00</verProc></ide>"
           "<emit><CNPJ>11222333000181</CNPJ><xNome>" +
           nome.toUtf8() +
           "</xNome><enderEmit><xLgr>Rua das Flores</xLgr><nro>100</nro><xBairro>Centro</xBairro><cMun>3550308"
           "</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><CEP>01001000</CEP></enderEmit><IE>111222333</IE></emit><dest>"
           "<CPF>12345678909</CPF><xNome>Maria da Silva</xNome><enderDest><xLgr>Avenida Brasil</xLgr><nro>1</nro>"
           "<xBairro>Centro</xBairro><cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><UF>RJ</UF></enderDest></dest>"
           "<det nItem=\"1\"><prod><cProd>A</cProd><xProd>Parafuso</xProd><NCM>73181500</NCM><CFOP>6102</CFOP>"
           "<uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom><vProd>10.00</vProd><uTrib>UN</uTrib>"
           "<qTrib>1.0000</qTrib><vUnTrib>10.00</vUnTrib></prod><imposto><ICMS><ICMS40><orig>0</orig><CST>40</CST>"
           "</ICMS40></ICMS></imposto></det><total><ICMSTot><vBC>0.00</vBC><vICMS>0.00</vICMS><vBCST>0.00</vBCST>"
           "<vST>0.00</vST><vProd>10.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00"
           "</vII><vIPI>0.00</vIPI><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro><vNF>10.00</vNF>"
           "</ICMSTot></total><transp><modFrete>9</modFrete></transp></infNFe></NFe><protNFe versao=\"2.00\">"
           "<infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>35110111222333000181550010000012341123456780"
           "</chNFe><dhRecbto>2011-01-15T10:41:22</dhRecbto><nProt>135110000012345</nProt><digVal>abc=</digVal>"
           "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";
}

void BM_DanfeNomeLongo(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("nota.xml"));
    const QString pdf = dir.filePath(QStringLiteral("danfe.pdf"));
    QFile f(xml);
    if (!f.open(QIODevice::WriteOnly) || f.write(Nota(NomeLongo(state.range(0)))) < 0) {
        state.SkipWithError("nota não gravada");
        return;
    }
    f.close();
    AmbienteBench amb;
    amb.logo = dir.filePath(QStringLiteral("logo.png"));
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    logo.save(amb.logo);
    for (auto _ : state) {
        if (!talvorenfe::danfe::imprimeDanfe(amb, xml, pdf, int(state.range(1)), false)) {
            state.SkipWithError(qPrintable(amb.mensagem));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(state.range(1) == talvorenfe::danfe::SaidaPdf ? "PDF" : "só o leiaute");
}
// Second argument: the PDF file written, or the print's path to a printer that prints nothing (the
// note read and laid out only).
BENCHMARK(BM_DanfeNomeLongo)
    ->ArgsProduct({{1000, 10000, 100000, 900000}, {talvorenfe::danfe::SaidaPdf, talvorenfe::danfe::SaidaImpressora}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Laying out text needs a graphical application, off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::Executar<QGuiApplication>(argc, argv, [] {});
}
