/*
 * Builds the component, the sample notes and the small tools that the note tests share.
 * CriarComponente points the folders into the caller's temporary directory and pins the clock to
 * Agora(), so date rules give the same result on each run. PreencherNotaValida and
 * PreencherNFCeValida both begin with Comum, which writes the issuer, totals and payment for model
 * 55 or 65, and then add two items through Item. VerificarComXmlsec1 gives the signature tests a
 * second opinion from outside the library.
 */
#include "tests/nfe_services/nfe_services_fixture.h"

#include "tests/nfe_model/fixtures/nota_fixture.h"

#include <zlib.h>

using namespace vorq;

namespace nfetest {

// No time zone is given, so this is 10:00 local time on whatever machine runs the tests.
QDateTime Agora() { return QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)); }

std::unique_ptr<TVorqNFe> CriarComponente(const zeltest::TempDir& dir)
{
    auto c = std::make_unique<TVorqNFe>();
    TConfiguracoesNFe& cfg = c->ConfiguracoesNFe();
    cfg.Geral().SetSSLLib(libOpenSSL);
    cfg.Geral().SetVersaoDF(ve400);
    cfg.WebServices().SetUF(QStringLiteral("SP"));
    cfg.WebServices().SetAmbiente(taHomologacao);
    const auto& certs = zeltest::certificadosTeste();
    cfg.Certificados().SetDadosPFX(certs.empresa.pfx);
    cfg.Certificados().SetSenha(certs.senha);
    cfg.Arquivos().SetPathSalvar(dir.file(QStringLiteral("docs")));
    cfg.Arquivos().PathNFe = dir.file(QStringLiteral("nfe"));
    cfg.Arquivos().SetPathSchemas(dir.file(QStringLiteral("schemas")));
    // Automatic saving is off, so signing leaves no files behind; the test of saving on signing
    // turns it on itself.
    cfg.Arquivos().Salvar = false;
    c->NotasFiscais().Relogio = [] { return Agora(); };
    return c;
}

// The model suite's plain product item, with the CFOP written as the note's model wants it.
static void Item(TNFe& n, int numero, const char* cfop)
{
    AdicionarItem(n, numero);
    // Relies on AdicionarItem appending: the new item is the last one, index Count() - 1.
    n.Det[n.Det.Count() - 1].Prod.CFOP = QString::fromLatin1(cfop);
}

// The totals are written, not summed, and fit two items: 36 is 18% of the 200 base, 3.3 is 1.65%
// and 15.2 is 7.6%. A caller that adds another number of items has to adjust them, and the payment
// of 200 with them.
static void Comum(TNFe& n, int modelo)
{
    n.infNFe.SetVersao(4.00);
    TIde& ide = n.Ide;
    ide.cUF = 35;
    ide.cNF = 12345678;
    ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    ide.modelo = modelo;
    ide.serie = 1;
    ide.nNF = 1234;
    // One minute before the fixed clock, 09:59, so the issue time is not in the future.
    ide.dEmi = Agora().addSecs(-60);
    ide.tpNF = tnSaida;
    ide.idDest = doInterna;
    ide.cMunFG = 3550308;
    ide.tpEmis = teNormal;
    ide.tpAmb = taHomologacao;
    ide.finNFe = fnNormal;
    ide.indPres = pcPresencial;
    ide.procEmi = peAplicativoContribuinte;
    ide.verProc = QStringLiteral("zelmora 1.0");

    TEmit& e = n.Emit;
    e.CNPJCPF = QStringLiteral("11222333000181");
    e.xNome = QStringLiteral("EMPRESA EMITENTE LTDA");
    e.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    e.EnderEmit.nro = QStringLiteral("100");
    e.EnderEmit.xBairro = QStringLiteral("CENTRO");
    e.EnderEmit.cMun = 3550308;
    e.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    e.EnderEmit.UF = QStringLiteral("SP");
    e.EnderEmit.CEP = 1001000;
    e.IE = QStringLiteral("110042490114");
    e.CRT = crtRegimeNormal;

    TICMSTot& t = n.Total.ICMSTot;
    t.vBC = 200;
    t.vICMS = 36;
    t.vProd = 200;
    t.vPIS = 3.3;
    t.vCOFINS = 15.2;
    t.vNF = 200;
    t.vTotTrib = 24.68;

    TpagCollectionItem& pg = n.pag.Add();
    pg.tPag = fpDinheiro;
    pg.vPag = 200;
}

void PreencherNotaValida(TNFe& n)
{
    Comum(n, 55);
    // Leaves at 10:00, after the 09:59 issue time set in Comum.
    n.Ide.dSaiEnt = Agora();
    n.Ide.tpImp = tiRetrato;
    n.Ide.indFinal = cfNao;
    TDest& d = n.Dest;
    d.CNPJCPF = QStringLiteral("11444777000161");
    d.xNome = QStringLiteral("CLIENTE DESTINATARIO SA");
    d.EnderDest.xLgr = QStringLiteral("AVENIDA PAULISTA");
    d.EnderDest.nro = QStringLiteral("2000");
    d.EnderDest.xBairro = QStringLiteral("BELA VISTA");
    d.EnderDest.cMun = 3550308;
    d.EnderDest.xMun = QStringLiteral("SAO PAULO");
    d.EnderDest.UF = QStringLiteral("SP");
    d.EnderDest.CEP = 1310100;
    d.indIEDest = inNaoContribuinte;
    n.autXML.Add().CNPJCPF = QStringLiteral("11444777000161");
    Item(n, 1, "5.102");
    Item(n, 2, "5.102");
    n.Transp.modFrete = mfContaEmitente;
    n.Transp.Transporta.CNPJCPF = QStringLiteral("11444777000161");
    n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES RAPIDOS");
    n.Transp.Transporta.UF = QStringLiteral("SP");
}

void PreencherNFCeValida(TNFe& n)
{
    Comum(n, 65);
    n.Ide.tpImp = tiNFCe;
    n.Ide.indFinal = cfConsumidorFinal;
    n.Dest.indIEDest = inNaoContribuinte;
    Item(n, 1, "5102");
    Item(n, 2, "5102");
    n.Transp.modFrete = mfSemFrete;
}

// Each call overwrites assinado.xml in dir. The --id-attr option is needed because the file has no
// DTD to say that Id is an identifier; without it xmlsec1 cannot resolve the signature's "#NFe..."
// reference.
int VerificarComXmlsec1(const zeltest::TempDir& dir, const QByteArray& xml, QByteArray* err)
{
    dir.write(QStringLiteral("assinado.xml"), xml);
    const QString ca = zeltest::gravarCA(dir.path());
    return zeltest::runProgram(QStringLiteral("xmlsec1"),
                               {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), ca,
                                QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"),
                                dir.file(QStringLiteral("assinado.xml"))},
                               nullptr, {}, err);
}

QByteArray Gzip(const QByteArray& dados)
{
    z_stream s{};
    // Window bits 31 is 15, the largest window, plus 16, which asks zlib for a gzip header and
    // trailer instead of its own.
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after deflateInit2 so that it counts the chosen settings; with that
    // much room a single Z_FINISH call can complete the stream.
    QByteArray out(int(deflateBound(&s, uLong(dados.size()))) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    s.avail_in = uInt(dados.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // Cuts the buffer from its upper bound to the bytes really produced.
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

} // namespace nfetest
