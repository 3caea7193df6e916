// A batch of 50 signed notes sent to the local stand-in of the tax authority and followed to its
// receipt, timed by the wall clock. Reports notes per second, the share of time spent signing
// (writing each note's XML included) and in transport (send, receipt query, protocols put into the
// notes), and razao_lote_assinaturas: the batch's time over the time of 50 bare RSA signatures
// with the same key, measured in the same run (goal <= 2.5). Then a supplier's note of 50 items
// read through the program's verified path beside writing it (RazaoLeituraVerificada50), the same
// with the tax reform's groups in every item and in the total (RazaoLeituraVerificada50Reforma),
// each item's differing from the others' as its values do,
// the console's import reading the same note from its file (ImportacaoConsole50), the console's own
// files read back (LerXMLArquivosConsole50), and the door refusing documents out of its bounds
// (PortaRecusaAtributosDemais).
#include "platform/sys/fuso_horario.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

// The stand-in comes with the test support (built with the tests).
#if __has_include("support/sefaz_stub.h")
#include "bench/medir.h"
#include "bench/nota_variada.h"
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/security/documento_plano.h"
#include "fiscal_toolkit/xml/estrutura_xml.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "nfe_services/nfe_util.h"
#include "nfe_console/importacao_arquivo_nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "support/notas_genuinas.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"
#include "tests/nfe_services/nfe_services_fixture.h"

#include "fiscal_toolkit/security/dfe_openssl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <openssl/evp.h>

#include <cmath>

using namespace vorq;

namespace {

QString SchemaAceita()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema "
                          "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                          "targetNamespace=\"http://www.portalfiscal.inf.br/nfe\" elementFormDefault=\"qualified\">"
                          "<xs:element name=\"NFe\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" "
                          "minOccurs=\"0\" maxOccurs=\"unbounded\"/></xs:sequence><xs:anyAttribute "
                          "processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>");
}

void BM_LoteDe50NotasAteORecibo(benchmark::State& state)
{
    zeltest::TempDir dir;
    // Signatures are checked by the stand-in in the tests; here only the exchange is timed.
    zeltest::SefazStub stub(zeltest::certificadosTeste(), dir.file(QStringLiteral("stub")), QStringLiteral("4.00"));
    stub.verificarAssinaturas = false;
    const QString ini = QCoreApplication::applicationDirPath() +
                        QStringLiteral("/VorqNFeServicos-bench-%1.ini").arg(QCoreApplication::applicationPid());
    {
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(stub.tabelaServicos().toUtf8());
    }
    QDir().mkpath(dir.file(QStringLiteral("schemas")));
    dir.write(QStringLiteral("schemas/nfe_v4.00.xsd"), SchemaAceita().toUtf8());

    zeltest::SefazStub* s = &stub;
    stub.roteiroFixo(QStringLiteral("NfeAutorizacao"),
                     {zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido"), QStringLiteral("351000000000001"))});
    stub.roteiro(QStringLiteral("NfeRetAutorizacao"), {[s](const zeltest::SefazStub::Recebido&) {
                     QStringList prot;
                     int i = 0;
                     for (const auto& n : s->recebidos(QStringLiteral("NfeAutorizacao")).last().notas)
                         prot << zeltest::ProtNFe(n.chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                  QStringLiteral("1352400000%1").arg(++i, 5, 10, QLatin1Char('0')),
                                                  n.digest);
                     return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"),
                                                    QStringLiteral("351000000000001"), prot);
                 }});

    double tAssinatura = 0, tTransporte = 0, tAssinaturasNuas = 0;
    qint64 notas = 0;
    for (auto _ : state) {
        auto comp = nfetest::CriarComponente(dir);
        comp->ConfiguracoesNFe().Arquivos().SetIniServicos(ini);
        comp->ConfiguracoesNFe().WebServices().SetArquivoCA(zeltest::gravarCA(dir.path()));
        comp->WebServices().Aguardar = [](unsigned) {};
        for (int i = 0; i < 50; ++i) {
            NotaFiscal& n = comp->NotasFiscais().Add();
            nfetest::PreencherNotaValida(n.NFe());
            n.NFe().Ide.nNF = 1000 + i;
            n.NFe().Ide.cNF = 40000000 + i;
        }

        // Signing writes each note's XML, then signs it.
        QElapsedTimer t;
        t.start();
        comp->NotasFiscais().Assinar();
        const qint64 assinatura = t.nsecsElapsed();
        t.restart();
        const bool ok = comp->WebServices().Envia(1);
        const qint64 transporte = t.nsecsElapsed();
        if (!ok)
            state.SkipWithError("lote não autorizado");
        state.SetIterationTime(double(assinatura + transporte) / 1e9);

        // The floor: 50 bare signatures with the note's own key, in the same run.
        auto* openssl = dynamic_cast<TDFeOpenSSL*>(&comp->SSL().SSLCryptClass());
        EVP_PKEY* chave = openssl ? openssl->ChavePrivada() : nullptr;
        if (!chave) {
            state.SkipWithError("chave do certificado não carregada");
            break;
        }
        const QByteArray dados(64, 'x');
        t.restart();
        for (int i = 0; i < 50; ++i) {
            EVP_MD_CTX* ctx = EVP_MD_CTX_new();
            EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
            size_t n = 512;
            unsigned char sig[512];
            EVP_DigestSign(ctx, sig, &n, reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size()));
            EVP_MD_CTX_free(ctx);
            benchmark::DoNotOptimize(sig);
        }
        tAssinaturasNuas += double(t.nsecsElapsed());

        tAssinatura += double(assinatura);
        tTransporte += double(transporte);
        notas += 50;
    }
    const double total = tAssinatura + tTransporte;
    state.SetItemsProcessed(notas);
    if (total > 0) {
        state.counters["notas_por_s"] = double(notas) / (total / 1e9);
        state.counters["parte_assinatura"] = tAssinatura / total;
        state.counters["parte_transporte"] = tTransporte / total;
    }
    if (tAssinaturasNuas > 0)
        state.counters["razao_lote_assinaturas"] = total / tAssinaturasNuas;
    if (notas > 0) {
        // Per note, in microseconds: the bare signature, signing (with writing) and transport.
        state.counters["nua_us"] = tAssinaturasNuas / 1e3 / double(notas);
        state.counters["assinar_us"] = tAssinatura / 1e3 / double(notas);
        state.counters["transporte_us"] = tTransporte / 1e3 / double(notas);
    }
    QFile::remove(ini);
}
BENCHMARK(BM_LoteDe50NotasAteORecibo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The fixture's valid note, added to `notas`, with 50 items as a supplier writes them (each
// differing from the others in its codes, texts, quantities, prices and taxes).
TNFe& Nota50(TNotasFiscais& notas)
{
    TNFe& nfe = notas.Add().NFe();
    nfetest::PreencherNotaValida(nfe);
    nfe.Det.Clear();
    bench::PreencherItensVariados(nfe, 50);
    return nfe;
}

// The first note of `notas` (signed by the issuer) wrapped with an authorisation protocol of its
// key and digest, as the authority hands it back: an nfeProc.
QByteArray ProcAutorizado(TNotasFiscais& notas)
{
    const TNFe& nfe = notas.Items(0).NFe();
    const QString assinado = QString::fromUtf8(notas.Items(0).XMLAssinado());
    return (QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
            assinado.mid(assinado.indexOf(QStringLiteral("<NFe"))) +
            zeltest::ProtNFe(nfe.infNFe.ID.mid(3), 100, QStringLiteral("Autorizado o uso da NF-e"),
                             QStringLiteral("135240000000001"), nfe.signature.DigestValue) +
            QStringLiteral("</nfeProc>"))
        .toUtf8();
}

// An authorised 50-item note from outside read as the program reads one
// (TNotasFiscais::AdicionarVerificada: shape, signature, signer's certificate, reading, and the
// read values bound to the verified ones), beside writing the same note and the plain read of the
// same text. Counters:
//   razao_verificada_escrever  verified read / write   (goal <= 1.5)
//   razao_ler_escrever         plain read / write      (goal <= 1.5)
void RazaoLeituraVerificada50(benchmark::State& state)
{
    using bench::Medir;
    zeltest::TempDir dir;
    auto comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    TNFe& nfe = Nota50(notas);
    const QByteArray proc = ProcAutorizado(notas);
    TNFe modelo = nfe;
    notas.Clear();
    notas.AdicionarVerificada(proc); // raises if the note does not hold
    if (notas.Items(0).NFe().Det.Count() != 50)
        state.SkipWithError("a nota verificada não traz os 50 itens");
    TNFeW escritor(modelo);
    const QString texto = QString::fromUtf8(proc);
    double tEscrever = 0, tVerificada = 0, tLer = 0, tPorta = 0, tAssinatura = 0, tLeitura = 0, tNova = 0;
    for (auto _ : state) {
        // Its parts: the door's reading (shape, canonical text, bound values), then the signature.
        tPorta += Medir(10, [&] { benchmark::DoNotOptimize(TDocumentoFiscal(proc).Texto().size()); });
        const TDocumentoFiscal documento(proc);
        tAssinatura += Medir(10, [&] { benchmark::DoNotOptimize(comp->VerificarDocumento(documento).size()); });
        tLeitura += Medir(10, [&] {
            notas.Clear();
            benchmark::DoNotOptimize(notas.AdicionarDocumento(documento).NFe().Det.Count());
        });
        tNova += Medir(10, [&] {
            notas.Clear();
            benchmark::DoNotOptimize(notas.Add().NFe().Det.Count());
        });
        tEscrever += Medir(20, [&] {
            escritor.GerarXml();
            benchmark::DoNotOptimize(escritor.Gerador().ArquivoFormatoXML.size());
        });
        tVerificada += Medir(10, [&] {
            notas.Clear();
            benchmark::DoNotOptimize(notas.AdicionarVerificada(proc).NFe().Det.Count());
        });
        tLer += Medir(10, [&] {
            TNFe lida;
            TNFeR r(lida);
            r.Leitor().Arquivo = texto;
            r.LerXml();
            benchmark::DoNotOptimize(lida.Det.Count());
        });
    }
    const double n = double(state.iterations());
    state.counters["escrever_us"] = tEscrever / n / 1000;
    state.counters["verificada_us"] = tVerificada / n / 1000;
    state.counters["ler_us"] = tLer / n / 1000;
    state.counters["porta_us"] = tPorta / n / 1000;
    state.counters["assinatura_us"] = tAssinatura / n / 1000;
    state.counters["leitura_us"] = tLeitura / n / 1000;
    state.counters["nova_us"] = tNova / n / 1000;
    state.counters["razao_verificada_escrever"] = tVerificada / tEscrever;
    state.counters["razao_ler_escrever"] = tLer / tEscrever;
}
BENCHMARK(RazaoLeituraVerificada50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The note's unsigned text (as its writer wrote it) with the tax reform's groups as a supplier
// writes them in 2026: the place of the IBS and a purchase by a government body in ide; in every
// item the selective tax, the IBS and CBS on its own value (a reduced CBS rate on some), its total
// value and the document it refers to; their totals. Each item's figures come from its own value.
QByteArray ComGruposDaReforma(QByteArray x, const TNFe& nfe)
{
    const auto dec = [](double v, int casas) { return QByteArray::number(v, 'f', casas); };
    const auto c = [](double v) { return std::round(v * 100.0) / 100.0; };
    x.insert(x.indexOf("</cMunFG>") + 9, "<cMunFGIBS>3550308</cMunFGIBS>");
    x.insert(x.indexOf("</ide>"), "<gCompraGov><tpEnteGov>2</tpEnteGov><pRedutor>5.0000</pRedutor><tpOperGov>1"
                                  "</tpOperGov></gCompraGov>");
    const QByteArray chaveRef = "35260311222333000181550010000000011000000019";
    double tIS = 0, tBC = 0, tIBSUF = 0, tCBS = 0, tNF = 0;
    qsizetype de = 0;
    for (int k = 0; k < nfe.Det.Count(); ++k) {
        const TProd& p = nfe.Det[k].Prod;
        const TImposto& imp = nfe.Det[k].Imposto;
        const double base = c(double(p.vProd) - double(p.vDesc) + double(p.vFrete));
        const double pIS = 0.25 * (1 + k % 7);
        const double vIS = c(base * pIS / 100.0);
        const double vIBSUF = c(base * 0.001);
        const bool reduzida = k % 5 == 3;
        const double pCBS = reduzida ? 0.36 : 0.9;
        const double vCBS = c(base * pCBS / 100.0);
        const QByteArray grupos =
            "<IS><CSTIS>000</CSTIS><cClassTribIS>000001</cClassTribIS><vBCIS>" + dec(base, 2) + "</vBCIS><pIS>" +
            dec(pIS, 4) + "</pIS><vIS>" + dec(vIS, 2) + "</vIS></IS><IBSCBS><CST>" + (reduzida ? "200" : "000") +
            "</CST><cClassTrib>" + (reduzida ? "200003" : "000001") + "</cClassTrib><gIBSCBS><vBC>" + dec(base, 2) +
            "</vBC><gIBSUF><pIBSUF>0.1000</pIBSUF><vIBSUF>" + dec(vIBSUF, 2) +
            "</vIBSUF></gIBSUF><gIBSMun><pIBSMun>0.0000</pIBSMun><vIBSMun>0.00</vIBSMun></gIBSMun><vIBS>" +
            dec(vIBSUF, 2) + "</vIBS><gCBS><pCBS>0.9000</pCBS>" +
            (reduzida ? QByteArray("<gRed><pRedAliq>60.0000</pRedAliq><pAliqEfet>0.3600</pAliqEfet></gRed>") : "") +
            "<vCBS>" + dec(vCBS, 2) + "</vCBS></gCBS></gIBSCBS></IBSCBS>";
        const qsizetype imposto = x.indexOf("</imposto>", de);
        x.insert(imposto, grupos);
        const double vItem = c(base + double(imp.ICMS.vICMSST) + double(imp.IPI.vIPI) + vIS + vIBSUF + vCBS);
        const QByteArray fimItem = "<vItem>" + dec(vItem, 2) + "</vItem><DFeReferenciado><chaveAcesso>" + chaveRef +
                                   "</chaveAcesso><nItem>" + QByteArray::number(k + 1) + "</nItem></DFeReferenciado>";
        const qsizetype det = x.indexOf("</det>", imposto);
        x.insert(det, fimItem);
        de = det + fimItem.size() + 6;
        tIS += vIS;
        tBC += base;
        tIBSUF += vIBSUF;
        tCBS += vCBS;
        tNF += vItem;
    }
    x.insert(x.indexOf("</total>"),
             "<ISTot><vIS>" + dec(tIS, 2) + "</vIS></ISTot><IBSCBSTot><vBCIBSCBS>" + dec(tBC, 2) +
                 "</vBCIBSCBS><gIBS><gIBSUF><vDif>0.00</vDif><vDevTrib>0.00</vDevTrib><vIBSUF>" + dec(tIBSUF, 2) +
                 "</vIBSUF></gIBSUF><gIBSMun><vDif>0.00</vDif><vDevTrib>0.00</vDevTrib><vIBSMun>0.00</vIBSMun>"
                 "</gIBSMun><vIBS>" + dec(tIBSUF, 2) + "</vIBS><vCredPres>0.00</vCredPres><vCredPresCondSus>0.00"
                 "</vCredPresCondSus></gIBS><gCBS><vDif>0.00</vDif><vDevTrib>0.00</vDevTrib><vCBS>" + dec(tCBS, 2) +
                 "</vCBS><vCredPres>0.00</vCredPres><vCredPresCondSus>0.00</vCredPresCondSus></gCBS></IBSCBSTot>"
                 "<vNFTot>" + dec(tNF, 2) + "</vNFTot>");
    return x;
}

// The 50-item note above with the tax reform's groups (ComGruposDaReforma), signed by its issuer
// and wrapped in the authority's protocol, read through the verified path beside writing the note.
// Counters as RazaoLeituraVerificada50's (razao_verificada_escrever: goal <= 2).
void RazaoLeituraVerificada50Reforma(benchmark::State& state)
{
    using bench::Medir;
    zeltest::TempDir dir;
    auto comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    TNFe& nfe = Nota50(notas);
    QByteArray texto = notas.Items(0).GerarXML();
    texto = texto.mid(texto.indexOf("<NFe"));
    TNFe modelo = nfe;
    notas.Clear();
    const QByteArray proc = zeltest::AutorizadaPeloFornecedor(ComGruposDaReforma(texto, modelo),
                                                              QStringLiteral("135240000000001"),
                                                              zeltest::certificadosTeste().empresa.pfx)
                                .xml;
    try {
        if (notas.AdicionarVerificada(proc).NFe().Det.Count() != 50 || !notas.Items(0).XMLOriginal().contains("<IBSCBS>"))
            state.SkipWithError("a nota verificada não traz os 50 itens com os grupos da reforma");
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    TNFeW escritor(modelo);
    // The plain reading of the same text (the viewer's and the program's own files), which the
    // reform's names in two letter cases (pIS beside PIS) used to send to the text scans.
    const QString textoProc = QString::fromUtf8(proc);
    double tEscrever = 0, tVerificada = 0, tPorta = 0, tAssinatura = 0, tLeitura = 0, tLer = 0;
    for (auto _ : state) {
        tPorta += Medir(10, [&] { benchmark::DoNotOptimize(TDocumentoFiscal(proc).Texto().size()); });
        const TDocumentoFiscal documento(proc);
        tAssinatura += Medir(10, [&] { benchmark::DoNotOptimize(comp->VerificarDocumento(documento).size()); });
        tLeitura += Medir(10, [&] {
            notas.Clear();
            benchmark::DoNotOptimize(notas.AdicionarDocumento(documento).NFe().Det.Count());
        });
        tEscrever += Medir(20, [&] {
            escritor.GerarXml();
            benchmark::DoNotOptimize(escritor.Gerador().ArquivoFormatoXML.size());
        });
        tVerificada += Medir(10, [&] {
            notas.Clear();
            benchmark::DoNotOptimize(notas.AdicionarVerificada(proc).NFe().Det.Count());
        });
        tLer += Medir(10, [&] {
            TNFe lida;
            TNFeR r(lida);
            r.Leitor().Arquivo = textoProc;
            r.LerXml();
            benchmark::DoNotOptimize(lida.Det.Count());
        });
    }
    const double n = double(state.iterations());
    state.counters["bytes"] = double(proc.size());
    state.counters["escrever_us"] = tEscrever / n / 1000;
    state.counters["verificada_us"] = tVerificada / n / 1000;
    state.counters["porta_us"] = tPorta / n / 1000;
    state.counters["assinatura_us"] = tAssinatura / n / 1000;
    state.counters["leitura_us"] = tLeitura / n / 1000;
    state.counters["ler_us"] = tLer / n / 1000;
    state.counters["razao_verificada_escrever"] = tVerificada / tEscrever;
    state.counters["razao_ler_escrever"] = tLer / tEscrever;
}
BENCHMARK(RazaoLeituraVerificada50Reforma)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The console's "Importação" of a supplier's authorised 50-item note from its file
// (zel::console::LerArquivoImportacao: the file read, through the door whole as it holds one note,
// its signature and signer, the note read from the door's reading, its number as written, key and
// protocol checked; nothing stored), beside writing the same note. Counter
// razao_importar_escrever: that reading / write.
void ImportacaoConsole50(benchmark::State& state)
{
    using bench::Medir;
    zeltest::TempDir dir;
    auto comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    TNFe& nfe = Nota50(notas);
    const QByteArray proc = ProcAutorizado(notas);
    TNFe modelo = nfe;
    notas.Clear();
    dir.write(QStringLiteral("nota-procNFe.xml"), proc);
    const QString arquivo = dir.file(QStringLiteral("nota-procNFe.xml"));
    // The importing company: not the issuer (a supplier's note).
    const QString empresa = QStringLiteral("11222333000181");
    const zel::console::LeituraImportacao primeira = zel::console::LerArquivoImportacao(arquivo, notas, empresa);
    if (!primeira.Recusa.isEmpty() || primeira.Documentos.size() != 1 || primeira.Documentos[0]->Det.Count() != 50) {
        static std::string motivo; // (kept: the report takes the text by its address)
        motivo = ("a importação não leu a nota: " + primeira.Recusa).toStdString();
        state.SkipWithError(motivo.c_str());
        return;
    }
    TNFeW escritor(modelo);
    double tEscrever = 0, tImportar = 0;
    for (auto _ : state) {
        tEscrever += Medir(20, [&] {
            escritor.GerarXml();
            benchmark::DoNotOptimize(escritor.Gerador().ArquivoFormatoXML.size());
        });
        tImportar += Medir(10, [&] {
            const zel::console::LeituraImportacao r = zel::console::LerArquivoImportacao(arquivo, notas, empresa);
            benchmark::DoNotOptimize(r.Documentos.size());
        });
    }
    const double n = double(state.iterations());
    state.counters["escrever_us"] = tEscrever / n / 1000;
    state.counters["importar_us"] = tImportar / n / 1000;
    state.counters["razao_importar_escrever"] = tImportar / tEscrever;
}
BENCHMARK(ImportacaoConsole50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The console's own files read back (NotaFiscal::LerXML, as "Validar XML", the file viewer and
// LoadFromFile read them) beside writing the same 50-item note: Arg 0 the note as written, 1 as
// signed, 2 wrapped with its authorisation (nfeProc). Counters, in writes:
//   razao_lerxml_escrever   a new note of the list and its LerXML / write (goal <= 2)
//   nova_w                  of which the new note alone (NotaFiscal's own set-up)
//   razao_antes_escrever    the same text read as LerXML read it before (decoded, parsed by
//                           libxml2 only to check its form, then read by the text reader)
void LerXMLArquivosConsole50(benchmark::State& state)
{
    using bench::Medir;
    zeltest::TempDir dir;
    auto comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    TNFe& nfe = Nota50(notas);
    TNFe modelo = nfe;
    QByteArray xml;
    if (state.range(0) == 0) {
        xml = notas.Items(0).GerarXML();
    } else {
        notas.Assinar();
        xml = state.range(0) == 1 ? notas.Items(0).XMLAssinado() : ProcAutorizado(notas);
    }
    notas.Clear();
    if (!notas.Add().LerXML(xml) || notas.Items(0).NFe().Det.Count() != 50) {
        state.SkipWithError("a nota lida não traz os 50 itens");
        return;
    }
    TNFeW escritor(modelo);
    double tEscrever = 0, tLer = 0, tAntes = 0, tNova = 0;
    for (auto _ : state) {
        tEscrever += Medir(20, [&] {
            escritor.GerarXml();
            benchmark::DoNotOptimize(escritor.Gerador().ArquivoFormatoXML.size());
        });
        tLer += Medir(10, [&] {
            notas.Clear();
            benchmark::DoNotOptimize(notas.Add().LerXML(xml));
        });
        tNova += Medir(10, [&] {
            notas.Clear();
            benchmark::DoNotOptimize(notas.Add().NFe().Det.Count());
        });
        tAntes += Medir(10, [&] {
            const QString texto = VorqUtil::DecodificarTexto(XmlComDeclaracaoUTF8(xml), true);
            ExigirDocumentoXmlCompleto(texto);
            TNFe lida;
            TNFeR r(lida);
            r.Leitor().Arquivo = texto;
            r.LerXml();
            benchmark::DoNotOptimize(lida.Det.Count());
        });
    }
    const double n = double(state.iterations());
    state.counters["escrever_us"] = tEscrever / n / 1000;
    state.counters["lerxml_us"] = tLer / n / 1000;
    state.counters["razao_lerxml_escrever"] = tLer / tEscrever;
    state.counters["nova_w"] = tNova / tEscrever;
    state.counters["razao_antes_escrever"] = tAntes / tEscrever;
}
BENCHMARK(LerXMLArquivosConsole50)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The door refusing a document of 100,000 attributes on one tag (about 1.1 MB: over the size
// bound) and one of 40,000 (about 450 KB: under it, refused by the attributes' count after one pass
// over the text), each beside writing the 50-item note. Counters: the refusal's time in
// microseconds and its ratio to the write.
void PortaRecusaAtributosDemais(benchmark::State& state)
{
    using bench::Medir;
    const int atributos = int(state.range(0));
    QByteArray doc = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    for (int i = 0; i < atributos; ++i)
        doc += " a" + QByteArray::number(i) + "=\"x\"";
    doc += "><NFe/></nfeProc>";
    TNFe modelo;
    nfetest::PreencherNotaValida(modelo);
    modelo.Det.Clear();
    bench::PreencherItensVariados(modelo, 50);
    TNFeW escritor(modelo);
    QString mensagem;
    double tRecusa = 0, tEscrever = 0;
    for (auto _ : state) {
        tRecusa += Medir(5, [&] {
            try {
                TDocumentoFiscal d(doc);
            } catch (const EVorqDFeException& e) {
                mensagem = e.Message();
            }
        });
        tEscrever += Medir(20, [&] {
            escritor.GerarXml();
            benchmark::DoNotOptimize(escritor.Gerador().ArquivoFormatoXML.size());
        });
    }
    if (!mensagem.startsWith(QLatin1String("Erro: O documento tem")) && !mensagem.contains(QLatin1String("atributos")))
        state.SkipWithError(("recusado por outro motivo: " + mensagem).toStdString().c_str());
    const double n = double(state.iterations());
    state.counters["bytes"] = double(doc.size());
    state.counters["recusa_us"] = tRecusa / n / 1000;
    state.counters["escrever_us"] = tEscrever / n / 1000;
    state.counters["razao_recusa_escrever"] = tRecusa / tEscrever;
}
BENCHMARK(PortaRecusaAtributosDemais)->Arg(100000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
#endif

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#if __has_include("support/sefaz_stub.h")
#include "nfe_model/nfe_reader_util.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
namespace {
// Where the verified read of the 50-item note goes, for a profiler: with argument 0 (1: the
// reform's note) each phase beside the write, as counters in writes (parse_w the door's parse
// alone, porta_w the door whole, ass_w signature and certificate, montar_w the reader's index of
// the door's reading, lerplano_w the reader filling the note, itens_w 50 empty items); 2 the
// reader alone (6: on the reform's note), 3 the door alone, 4 (5: the reform's note) TNotasFiscais::AdicionarVerificada
// alone, in a loop to run under perf.
void FasesLeitura(benchmark::State& state)
{
    using bench::Medir;
    zeltest::TempDir dir;
    auto comp = nfetest::CriarComponente(dir);
    TNotasFiscais& notas = comp->NotasFiscais();
    TNFe& nfe = Nota50(notas);
    QByteArray texto = notas.Items(0).GerarXML();
    texto = texto.mid(texto.indexOf("<NFe"));
    TNFe modelo = nfe;
    notas.Clear();
    const QByteArray reforma =
        state.range(0) == 1 || state.range(0) == 5 || state.range(0) == 6 ? ComGruposDaReforma(texto, modelo) : texto;
    const QByteArray proc = zeltest::AutorizadaPeloFornecedor(reforma, QStringLiteral("135240000000001"),
                                                              zeltest::certificadosTeste().empresa.pfx)
                                .xml;
    TNFeW escritor(modelo);
    const TDocumentoFiscal documento(proc);
    if (state.range(0) == 3) {
        for (auto _ : state)
            benchmark::DoNotOptimize(TDocumentoFiscal(proc).Texto().size());
        return;
    }
    if (state.range(0) == 4 || state.range(0) == 5) {
        for (auto _ : state) {
            comp->NotasFiscais().Clear();
            benchmark::DoNotOptimize(comp->NotasFiscais().AdicionarVerificada(proc).NFe().Det.Count());
        }
        return;
    }
    if (state.range(0) == 2 || state.range(0) == 6) {
        for (auto _ : state) {
            TNFe n;
            TNFeR r(n);
            benchmark::DoNotOptimize(r.LerPlano(*documento.Leitura(), documento.Texto()));
        }
        return;
    }
    double tEscrever = 0, tMontar = 0, tLer = 0, tParse = 0, tPorta = 0, tAss = 0, tItens = 0;
    for (auto _ : state) {
        tEscrever += Medir(20, [&] {
            escritor.GerarXml();
            benchmark::DoNotOptimize(escritor.Gerador().ArquivoFormatoXML.size());
        });
        tParse += Medir(20, [&] {
            TDocumentoPlano p;
            benchmark::DoNotOptimize(p.Ler(proc));
        });
        tPorta += Medir(20, [&] { benchmark::DoNotOptimize(TDocumentoFiscal(proc).Texto().size()); });
        tAss += Medir(20, [&] { benchmark::DoNotOptimize(comp->VerificarDocumento(documento).size()); });
        nfer::IndicePlano ip;
        tMontar += Medir(20, [&] { benchmark::DoNotOptimize(ip.Montar(*documento.Leitura(), documento.Texto())); });
        tLer += Medir(20, [&] {
            TNFe n;
            TNFeR r(n);
            benchmark::DoNotOptimize(r.LerPlano(*documento.Leitura(), documento.Texto()));
        });
        tItens += Medir(20, [&] {
            TNFe n;
            for (int i = 0; i < 50; ++i)
                n.Det.Add();
            benchmark::DoNotOptimize(n.Det.Count());
        });
    }
    const double n = double(state.iterations());
    state.counters["escrever_us"] = tEscrever / n / 1000;
    state.counters["parse_w"] = tParse / tEscrever;
    state.counters["porta_w"] = tPorta / tEscrever;
    state.counters["ass_w"] = tAss / tEscrever;
    state.counters["montar_w"] = tMontar / tEscrever;
    state.counters["lerplano_w"] = tLer / tEscrever;
    state.counters["itens_w"] = tItens / tEscrever;
}
BENCHMARK(FasesLeitura)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
#endif
