// The DANFE written as a PDF file, portrait and landscape, for a note of 1 item and one of 500
// items: laying out and writing the whole file each time. Reports pages per second and the pages of the file.
#include "platform/sys/fuso_horario.h"

#include <benchmark/benchmark.h>

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "nfe_model/nfe.h"
#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace vorq;

namespace {

void nota(TNFe& n, int itens)
{
    n.infNFe.SetVersao(4.00);
    n.Ide.cUF = 35;
    n.Ide.cNF = 12345678;
    n.Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    n.Ide.modelo = 55;
    n.Ide.serie = 1;
    n.Ide.nNF = 1234;
    n.Ide.dEmi = QDateTime(QDate(2023, 5, 10), QTime(14, 30, 0));
    n.Ide.tpNF = tnSaida;
    n.Emit.CNPJCPF = QStringLiteral("11222333000181");
    n.Emit.xNome = QStringLiteral("EMPRESA EMITENTE LTDA");
    n.Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    n.Emit.EnderEmit.nro = QStringLiteral("100");
    n.Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    n.Emit.EnderEmit.UF = QStringLiteral("SP");
    n.Dest.CNPJCPF = QStringLiteral("11444777000161");
    n.Dest.xNome = QStringLiteral("CLIENTE DESTINATARIO SA");
    for (int i = 1; i <= itens; ++i) {
        TDetCollectionItem& d = n.Det.Add();
        d.Prod.cProd = QStringLiteral("P%1").arg(i);
        d.Prod.xProd = QStringLiteral("PRODUTO %1 DE TESTE COM DESCRICAO").arg(i);
        d.Prod.NCM = QStringLiteral("61091000");
        d.Prod.CFOP = QStringLiteral("5102");
        d.Prod.uCom = QStringLiteral("UN");
        d.Prod.qCom = 2;
        d.Prod.vUnCom = 50;
        d.Prod.vProd = 100;
        d.Imposto.ICMS.vBC = 100;
        d.Imposto.ICMS.pICMS = 18;
        d.Imposto.ICMS.vICMS = 18;
    }
    n.Total.ICMSTot.vProd = n.Total.ICMSTot.vNF = 100.0 * itens;
    n.InfAdic.infCpl = QStringLiteral("PEDIDO 55; ENTREGA EM HORARIO COMERCIAL");
    QString chave;
    GerarChaveAcesso(chave, 35, n.Ide.cNF, n.Emit.CNPJCPF, n.Ide.dEmi, 0, n.Ide.nNF, 1, 55);
    n.infNFe.ID = chave;
}

int paginasDe(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished();
    for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
        if (l.startsWith("Pages:"))
            return l.mid(6).trimmed().toInt();
    return 0;
}

void BM_DANFePDF(benchmark::State& state)
{
    TNFe n;
    nota(n, int(state.range(0)));
    TVorqNFeDANFeRL danfe;
    if (state.range(1) == 1)
        danfe.SetTipoDANFE(tiPaisagem);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("danfe.pdf"));
    danfe.SavePDF(n, arquivo); // fonts and bar-code tables warm
    const int paginas = paginasDe(arquivo);
    for (auto _ : state)
        danfe.SavePDF(n, arquivo);
    state.counters["paginas"] = paginas;
    state.counters["paginas_por_segundo"] =
        benchmark::Counter(double(paginas) * state.iterations(), benchmark::Counter::kIsRate);
}
// second argument: 0 portrait, 1 landscape
BENCHMARK(BM_DANFePDF)->ArgsProduct({{1, 500}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
