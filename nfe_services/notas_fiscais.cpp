#include "nfe_services/notas_fiscais.h"

#include "fiscal_toolkit/xml/limites_xml.h"

#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/xml/dfe_util.h"
#include "fiscal_toolkit/xml/estrutura_xml.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"
#include "nfe_model/nfe_reader_txt.h"
#include "nfe_services/danfe_link.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "nfe_services/nfe_util.h"
#include "nfe_services/vinculo_protocolo.h"
#include "nfe_services/vorq_nfe.h"
#include "platform/sys/system.h"
#include "platform/text/texto.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace vorq {

namespace {

QString PastaDe(const QString& caminho)
{
    const int sep = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return sep >= 0 ? caminho.left(sep + 1) : QString();
}

// The text the signature is read from: a UTF-8 note as signed here is decoded from its Signature
// element on (the reader finds the same element and fields there); any other form whole.
QString TextoDaAssinatura(const QByteArray& assinado)
{
    const qsizetype i = assinado.indexOf("<Signature");
    if (i < 0 || !VorqUtil::DeclaraUTF8(assinado) || assinado.startsWith("\xEF\xBB\xBF") ||
        !assinado.isValidUtf8())
        return TextoDoXml(assinado);
    return QString::fromUtf8(assinado.constData() + i, assinado.size() - i);
}

QString NomeDe(const QString& caminho)
{
    const int sep = std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return caminho.mid(sep + 1);
}

// TXT files are written UTF-8 behind a byte-order mark, as the writer's TXT twin is saved: the
// mark tells the TXT reader the encoding, so accented names come back as written.
bool GravarTextoUtf8(const QString& caminho, const QString& texto)
{
    const QString pasta = PastaDe(caminho);
    if (!pasta.isEmpty() && !zel::sys::criarPastaPrivada(pasta))
        throw EVorqNFeException(QStringLiteral("Não foi possível criar a pasta: ") + pasta);
    QFile f(caminho);
    if (!zel::sys::abrirArquivoPrivado(f, QIODevice::WriteOnly | QIODevice::Truncate))
        throw EVorqNFeException(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
    const QByteArray dados = QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
    return f.write(dados) == dados.size() && f.flush();
}


// The TXT layout exists for versions 1.10, 2.00 and 3.10: a note of another version gives no
// text, and saving it would drop the note from the file without a word.
void ExigirTXT(const QString& txt, const TNFe& n)
{
    if (txt.isEmpty())
        throw EVorqNFeException(QStringLiteral("A NF-e %1 está na versão %2, que não tem layout TXT (1.10, 2.00 ou 3.10).")
                                    .arg(n.Ide.nNF)
                                    .arg(n.infNFe.Versao(), 0, 'f', 2));
}

IDANFENFe& ExigirDANFE(TVorqNFe& c)
{
    if (!c.DANFE())
        throw EVorqNFeException(QStringLiteral("Componente DANFE não associado."));
    return *c.DANFE();
}

// A date and time as the text reader takes it: to the second, in the offset it was written with
// (compared with the note's as the instant it names).
QDateTime Relogio(const QDateTime& d)
{
    if (!d.isValid())
        return QDateTime();
    const QTime t(d.time().hour(), d.time().minute(), d.time().second());
    return d.timeSpec() == Qt::LocalTime ? QDateTime(d.date(), t) : QDateTime(d.date(), t, Qt::OffsetFromUTC, d.offsetFromUtc());
}

// Empty when the note read from the document carries the values its checks bound to (taken from
// the checked tree by the door); else which one the reader took otherwise.
QString LeituraDiferente(const TNFe& n, const TDocumentoFiscal& doc)
{
    const auto diferente = [](const QString& campo, const QString& lido, const QString& verificado) {
        return QStringLiteral("A NF-e lida não é a que foi verificada: %1 lido \"%2\", no documento verificado \"%3\".")
            .arg(campo, lido, verificado);
    };
    const auto data = [](const QDateTime& d) { return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); };
    if (n.infNFe.ID != doc.Id())
        return diferente(QStringLiteral("Id"), n.infNFe.ID, doc.Id());
    if (doc.Assinado() && n.signature.DigestValue.trimmed() != doc.Resumo())
        return diferente(QStringLiteral("DigestValue"), n.signature.DigestValue.trimmed(), doc.Resumo());
    if (vorq::FiltrarCNPJ(n.Emit.CNPJCPF) != vorq::FiltrarCNPJ(doc.Emitente()))
        return diferente(QStringLiteral("CNPJ/CPF do emitente"), n.Emit.CNPJCPF, doc.Emitente());
    // Up to layout 2.00 the issue is a date (the door takes it at noon).
    const bool soData = n.infNFe.Versao() < 3.00 - 1e-6;
    const QDateTime emissao = Relogio(doc.Emissao());
    if (soData ? n.Ide.dEmi.date() != emissao.date() : n.Ide.dEmi != emissao)
        return diferente(QStringLiteral("emissão"), data(n.Ide.dEmi), data(emissao));
    if (doc.ComProtocolo()) {
        const TProcNFe& p = n.procNFe;
        if (p.chNFe.trimmed() != doc.ProtocoloChave())
            return diferente(QStringLiteral("chNFe do protocolo"), p.chNFe.trimmed(), doc.ProtocoloChave());
        if (p.digVal.trimmed() != doc.ProtocoloResumo())
            return diferente(QStringLiteral("digVal do protocolo"), p.digVal.trimmed(), doc.ProtocoloResumo());
        if (p.dhRecbto != Relogio(doc.Recebimento()))
            return diferente(QStringLiteral("dhRecbto do protocolo"), data(p.dhRecbto), data(Relogio(doc.Recebimento())));
    }
    return QString();
}

} // namespace

// A file in the TXT layout: its first line (after a byte-order mark) is the "NOTA FISCAL" header.
bool EhArquivoTXT(const QByteArray& dados)
{
    QByteArrayView d(dados);
    if (d.startsWith("\xEF\xBB\xBF"))
        d = d.sliced(3);
    const qsizetype fim = d.indexOf('\n');
    const QByteArrayView linha = fim >= 0 ? d.first(fim) : d;
    if (linha.startsWith("NOTAFISCAL") || linha.startsWith("NOTA FISCAL"))
        return true;
    // "NOTAFISCAL|" anywhere in it, found by its '|': an XML file's first line, often the whole
    // note, seldom holds one.
    for (qsizetype q = linha.indexOf('|'); q >= 0; q = linha.indexOf('|', q + 1))
        if (q >= 10 && linha.sliced(q - 10, 10) == "NOTAFISCAL")
            return true;
    return false;
}

// ---- NotaFiscal -----------------------------------------------------------------------

NotaFiscal::NotaFiscal(TNotasFiscais& Colecao) : FColecao(Colecao), FNFe(std::make_unique<TNFe>())
{
    FNFeW = std::make_unique<TNFeW>(*FNFe);
    FNFeR = std::make_unique<TNFeR>(*FNFe);
    TConfiguracoesNFe& c = Config();
    TNFe& n = *FNFe;
    n.Ide.modelo = c.Geral().ModeloDFCodigo();
    n.infNFe.SetVersao(VersaoDFParaDbl(c.Geral().VersaoDF()));
    n.Ide.tpNF = tnSaida;
    n.Ide.indPag = ipVista;
    n.Ide.verProc = QStringLiteral("VorqNFe");
    n.Ide.tpAmb = c.WebServices().Ambiente();
    n.Ide.tpEmis = c.Geral().FormaEmissao();
    if (Componente().DANFE())
        n.Ide.tpImp = Componente().DANFE()->TipoDANFE();
    n.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    n.Emit.EnderEmit.cPais = 1058;
    n.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    n.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    n.Dest.EnderDest.cPais = 1058;
}

NotaFiscal::~NotaFiscal()
{
    FNFeW.reset();
    FNFeR.reset();
    FNFe.reset();
}

void NotaFiscal::Assign(const NotaFiscal& o)
{
    if (&o == this)
        return;
    FNFe->Assign(*o.FNFe);
    NomeArq = o.NomeArq;
    FXMLAssinado = o.FXMLAssinado;
    FXMLOriginal = o.FXMLOriginal;
    FVerificada = o.FVerificada;
    FAlertas = o.FAlertas;
    FErroValidacao = o.FErroValidacao;
    FErroValidacaoCompleto = o.FErroValidacaoCompleto;
    FErroRegrasdeNegocios = o.FErroRegrasdeNegocios;
}

TVorqNFe& NotaFiscal::Componente() const { return FColecao.VorqNFe(); }
TConfiguracoesNFe& NotaFiscal::Config() const { return FColecao.Configuracoes(); }

void NotaFiscal::SetXMLOriginal(const QByteArray& v)
{
    FXMLOriginal = XmlComDeclaracaoUTF8(v);
    FVerificada = false;
    if (XmlPossuiAssinatura(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

QByteArray NotaFiscal::XMLAssinado()
{
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

bool NotaFiscal::Confirmada() const { return TVorqNFe::CstatConfirmada(FNFe->procNFe.cStat); }
bool NotaFiscal::Processada() const { return TVorqNFe::CstatProcessado(FNFe->procNFe.cStat); }
bool NotaFiscal::Cancelada() const { return TVorqNFe::CstatCancelada(FNFe->procNFe.cStat); }
QString NotaFiscal::Msg() const { return FNFe->procNFe.xMotivo; }
QString NotaFiscal::NumID() const { return vorq::FiltrarChave(FNFe->infNFe.ID); }

void NotaFiscal::Imprimir() { ExigirDANFE(Componente()).ImprimirDANFE(FNFe.get()); }
void NotaFiscal::ImprimirPDF() { ExigirDANFE(Componente()).ImprimirDANFEPDF(FNFe.get()); }

void NotaFiscal::ConfigurarEscritor()
{
    TGeralConfNFe& g = Config().Geral();
    TGeradorOpcoes& o = FNFeW->Gerador().Opcoes;
    o.FormatoAlerta = g.FormatoAlerta();
    o.RetirarAcentos = g.RetirarAcentos;
    o.RetirarEspacos = g.RetirarEspacos;
    o.IdentarXML = g.IdentarXML;
}

QByteArray NotaFiscal::GerarXML()
{
    const QString idAnterior = FNFe->infNFe.ID;
    ConfigurarEscritor();
    ObterTimeZoneConf().Assign(&Config().WebServices().TimeZoneConf);
    FNFeW->Opcoes.GerarTXTSimultaneamente = false;
    FNFeW->GerarXml();
    SetXMLOriginal(FNFeW->Gerador().ArquivoFormatoXML.toUtf8());
    if (!NomeArq.isEmpty() && FNFe->infNFe.ID != idAnterior)
        NomeArq = CalcularNomeArquivoCompleto(QString(), PastaDe(NomeArq));
    FAlertas = FNFeW->Gerador().ListaDeAlertas.join(CRLF_NFE);
    return FXMLOriginal;
}

QString NotaFiscal::GerarTXT()
{
    // As GerarXML, but the time zone stays as it is and the writer fills its TXT twin too.
    const QString idAnterior = FNFe->infNFe.ID;
    ConfigurarEscritor();
    FNFeW->Opcoes.GerarTXTSimultaneamente = true;
    FNFeW->GerarXml();
    FNFeW->Opcoes.GerarTXTSimultaneamente = false;
    SetXMLOriginal(FNFeW->Gerador().ArquivoFormatoXML.toUtf8());
    if (!NomeArq.isEmpty() && FNFe->infNFe.ID != idAnterior)
        NomeArq = CalcularNomeArquivoCompleto(QString(), PastaDe(NomeArq));
    FAlertas = FNFeW->Gerador().ListaDeAlertas.join(CRLF_NFE);
    return FNFeW->Gerador().ArquivoFormatoTXT;
}

QString RecusaCobrancaNFe(const TNFe& NFe)
{
    const TDupCollection& dups = NFe.Cobr.Dup;
    if (dups.Count() > MaximoDuplicatasNFe)
        return QStringLiteral("A NF-e %1 tem %2 duplicatas na cobrança e o leiaute admite no máximo %3: refaça as "
                              "parcelas da nota com até %3 parcelas.")
            .arg(NFe.Ide.nNF)
            .arg(dups.Count())
            .arg(MaximoDuplicatasNFe);
    for (int i = 0; i < dups.Count(); ++i) {
        // As the document writes it, at cents: 0,004 is written 0.00.
        const zel::texto::Moeda v = dups[i].vDup.Valor().Arredondada(2);
        if (v <= zel::texto::Moeda())
            return QStringLiteral("A duplicata %1 da NF-e %2 tem valor %3 e o leiaute admite apenas duplicatas de "
                                  "valor maior que zero: refaça as parcelas da nota.")
                .arg(dups[i].nDup.trimmed().isEmpty() ? QString::number(i + 1) : dups[i].nDup.trimmed())
                .arg(NFe.Ide.nNF)
                .arg(zel::texto::TextoDinheiro(v.ParaDouble()));
    }
    return {};
}

void NotaFiscal::Assinar()
{
    if (const QString recusa = RecusaCobrancaNFe(*FNFe); !recusa.isEmpty())
        throw EVorqNFeException(recusa);
    GerarXML();
    // A note without its key cannot be signed nor kept: the clerk reads why (an issuer's CNPJ with
    // letters is named), not that a file had no name or that the certificate is another company's.
    if (FNFe->infNFe.ID.isEmpty() && !FNFeW->MotivoSemChave().isEmpty())
        throw EVorqNFeException(FNFeW->MotivoSemChave());
    TDFeSSL& ssl = Componente().SSL();
    if (!ssl.AntesDeAssinar)
        ssl.ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);
    const QByteArray xml = XmlComDeclaracaoUTF8(FXMLOriginal);
    const QByteArray assinado = ssl.Assinar(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    FXMLAssinado = assinado;
    FXMLOriginal = assinado;
    FVerificada = false;

    TNFeSignature& s = FNFe->signature;
    LerAssinatura(TextoDaAssinatura(assinado), s);

    TConfiguracoesNFe& c = Config();
    if (FNFe->Ide.modelo == 65 && c.Geral().IncluirQRCodeXMLNFCe) {
        const TNFe& n = *FNFe;
        const QString dest = !n.Dest.idEstrangeiro.isEmpty() ? n.Dest.idEstrangeiro : n.Dest.CNPJCPF;
        FNFe->infNFeSupl.qrCode =
            Componente().GetURLQRCode(n.Ide.cUF, n.Ide.tpAmb, NumID(), dest.trimmed(), n.Ide.dEmi,
                                      n.Total.ICMSTot.vNF, n.Total.ICMSTot.vICMS, s.DigestValue, n.infNFe.Versao());
        if (n.infNFe.Versao() >= 4.00)
            FNFe->infNFeSupl.urlChave = Componente().GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.Versao());
        GerarXML();
        FXMLAssinado = FXMLOriginal;
    }

    if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasNFeProcessadas) {
        const QString nome = !NomeArq.isEmpty() ? NomeArq : CalcularNomeArquivoCompleto();
        Componente().Gravar(nome, FXMLAssinado);
    }
}

void NotaFiscal::Validar()
{
    const QByteArray texto = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    bool ok = false;
    const TdcVersaoDF versao = DblParaVersaoDF(ok, FNFe->infNFe.Versao());
    const TdcModeloDF modelo = FNFe->Ide.modelo == 65 ? moNFCe : moNFe;
    const TLayOut lay = TVorqNFe::EhAutorizacao(versao, modelo, FNFe->Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
    const QString schema = Componente().GerarNomeArqSchema(lay, FNFe->infNFe.Versao());

    // Only the NFe element is validated: an nfeProc wrapper or anything around it is dropped.
    const QByteArray marca("<NFe xmlns");
    const qsizetype ini = texto.indexOf(marca);
    const qsizetype fim = ini >= 0 ? texto.indexOf("</NFe>", ini + marca.size()) : -1;
    const QByteArray miolo = ini >= 0 ? (fim >= 0 ? texto.mid(ini + marca.size(), fim - ini - marca.size())
                                                  : texto.mid(ini + marca.size()))
                                      : QByteArray();
    const QByteArray documento = VorqUtil::ObterDeclaracao(texto) + marca + miolo + "</NFe>";

    QString msg;
    if (Componente().SSL().Validar(documento, schema, msg))
        return;
    FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(FNFe->Ide.nNF) +
                     CRLF_NFE + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + CRLF_NFE + msg;
    throw EVorqNFeException(Config().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura()
{
    // As any signed document from outside: its shape, its signature and its signer's certificate.
    const QByteArray texto = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    QString msg;
    try {
        msg = Componente().VerificarDocumento(TDocumentoFiscal(texto));
    } catch (const EVorqDFeException& e) {
        msg = e.Message();
    }
    if (!msg.isEmpty())
        FErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") + QString::number(FNFe->Ide.nNF) +
                         CRLF_NFE + msg;
    return msg.isEmpty();
}

void NotaFiscal::ConferirProtocolo(const QString& chNFe, const QString& digVal) const
{
    const QString erro =
        ConferirVinculo(LerVinculoNFe(FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado), chNFe, digVal);
    if (!erro.isEmpty())
        throw EVorqNFeException(erro + QStringLiteral(" Nada foi guardado."));
}

bool NotaFiscal::LerXML(const QByteArray& AXML)
{
    SetXMLOriginal(AXML); // UTF-8 from here on
    // A note in the layout's form (the program's own files are) is read from the door's reading:
    // one parse that checks its form and its bounds, and values taken from what it read, without
    // parsing the text again. The note keeps its text as given.
    std::optional<TDocumentoFiscal> documento;
    try {
        documento.emplace(FXMLOriginal);
    } catch (const EVorqDFeException&) {
        // not in the layout's form: read as any text, its form checked below
    }
    if (documento && documento->Leitura() && documento->ElementoAssinado() == QLatin1String("infNFe") &&
        FNFeR->LerPlano(*documento->Leitura(), documento->Texto()))
        return true;
    // Only the character set is decoded here: entity references are decoded in each field's
    // value by the reader, so escaped text can never turn into tags.
    const QString texto = VorqUtil::DecodificarTexto(FXMLOriginal, true);
    ExigirDocumentoXmlCompleto(texto);
    LerTexto(texto);
    return true;
}

void NotaFiscal::LerDocumento(const TDocumentoFiscal& Documento)
{
    // What LerXML makes of the door's text, without its passes over the bytes: the text is one
    // whole document of valid UTF-8 under a UTF-8 declaration (the door's reading refuses any
    // other), and the door knows whether a signature is in it.
    FXMLOriginal = Documento.Texto();
    FXMLAssinado = Documento.AssinaturaNoTexto() ? FXMLOriginal : QByteArray();
    FVerificada = false;
    // The values come from the door's own reading, the one the text was written from, without
    // parsing the text again; a reading the reader's look-ups leave to the text reads the text.
    const TDocumentoPlano* leitura = Documento.Leitura();
    if (!(leitura && FNFeR->LerPlano(*leitura, FXMLOriginal)))
        LerTexto(QString::fromUtf8(FXMLOriginal));
}

void NotaFiscal::LerTexto(const QString& Texto)
{
    FNFeR->Leitor().Arquivo = Texto;
    FNFeR->LerXml();
}

QString NotaFiscal::CalcularNomeArquivoCompleto(const QString& NomeArquivo, const QString& PathArquivo)
{
    QString nome = NomeArquivo;
    if (nome.isEmpty()) {
        if (NumID().isEmpty())
            throw EVorqNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        nome = NumID() + QStringLiteral("-nfe.xml");
    }
    if (!PastaDe(nome).isEmpty())
        return nome;
    QString pasta;
    if (PathArquivo.trimmed().isEmpty()) {
        TArquivosConfNFe& a = Config().Arquivos();
        const QDateTime data = a.EmissaoPathNFe ? FNFe->Ide.dEmi : QDateTime::currentDateTime();
        pasta = VorqUtil::IncluirBarraFinal(a.GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Ide.modelo));
    } else
        pasta = VorqUtil::IncluirBarraFinal(PathArquivo.trimmed());
    return pasta + nome;
}

bool NotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return Componente().Gravar(NomeArq, FXMLOriginal);
}

bool NotaFiscal::GravarTXT(const QString& NomeArquivo, const QString& PathArquivo)
{
    // As GravarXML: a note never generated has no key yet to name its file by.
    if (FXMLOriginal.isEmpty())
        GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    const QString txt = GerarTXT();
    ExigirTXT(txt, *FNFe);
    // NomeArq keeps the XML name; the TXT goes beside it with its own extension.
    const QString nome = NomeDe(NomeArq);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString caminho = PastaDe(NomeArq) + (ponto >= 0 ? nome.left(ponto) : nome) + QStringLiteral(".txt");
    return GravarTextoUtf8(caminho, txt);
}

bool NotaFiscal::GravarStream(QIODevice& AStream)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    if (!AStream.isOpen())
        AStream.open(QIODevice::ReadWrite);
    if (auto* b = qobject_cast<QBuffer*>(&AStream))
        b->buffer().clear();
    AStream.seek(0);
    AStream.write(FXMLOriginal);
    return true;
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem,
                             bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos,
                             const QStringList* sReplyTo)
{
    TVorqNFe& comp = Componente();
    if (!comp.MAIL)
        throw EVorqNFeException(QStringLiteral("Componente VorqMail não associado"));
    QStringList anexos;
    if (Anexos)
        anexos = *Anexos;
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    GravarStream(xml);
    if (EnviaPDF && comp.DANFE()) {
        comp.DANFE()->ImprimirDANFEPDF(FNFe.get());
        anexos.append(VorqUtil::IncluirBarraFinal(comp.DANFE()->PathPDF()) + NumID() + QStringLiteral("-nfe.pdf"));
    }
    comp.EnviarEmail(sPara, sAssunto, &sMensagem, sCC, &anexos, &xml, NumID() + QStringLiteral("-nfe.xml"), sReplyTo);
}

// ---- TNotasFiscais --------------------------------------------------------------------

TNotasFiscais::TNotasFiscais(TVorqDFe* AOwner) : FVorqNFe(dynamic_cast<TVorqNFe*>(AOwner))
{
    if (!FVorqNFe)
        throw EVorqNFeException(QStringLiteral("AOwner deve ser do tipo TVorqNFe"));
}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFe& TNotasFiscais::Configuracoes() const { return FVorqNFe->ConfiguracoesNFe(); }

NotaFiscal& TNotasFiscais::Add()
{
    FItens.push_back(std::make_unique<NotaFiscal>(*this));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw std::out_of_range("Índice de lista fora dos limites");
    auto it = FItens.insert(FItens.begin() + Index, std::make_unique<NotaFiscal>(*this));
    return **it;
}

NotaFiscal& TNotasFiscais::Items(int Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Índice de lista fora dos limites");
    return *FItens[size_t(Index)];
}

void TNotasFiscais::GerarNFe()
{
    for (auto& n : FItens)
        n->GerarXML();
}

void TNotasFiscais::Assinar()
{
    for (auto& n : FItens)
        n->Assinar();
}

void TNotasFiscais::Validar()
{
    for (auto& n : FItens)
        n->Validar();
}

bool TNotasFiscais::VerificarAssinatura(QString& Erros)
{
    Erros.clear();
    if (FItens.empty()) {
        Erros = QStringLiteral("Nenhuma NFe carregada");
        return false;
    }
    bool r = true;
    for (auto& n : FItens)
        if (!n->VerificarAssinatura()) {
            r = false;
            Erros += n->ErroValidacao() + CRLF_NFE;
        }
    return r;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(QString& Erros)
{
    Erros.clear();
    bool r = true;
    for (auto& n : FItens)
        if (!n->ValidarRegrasdeNegocios()) {
            r = false;
            Erros += n->ErroRegrasdeNegocios() + CRLF_NFE;
        }
    return r;
}

void TNotasFiscais::Imprimir() { ExigirDANFE(*FVorqNFe).ImprimirDANFE(nullptr); }
void TNotasFiscais::ImprimirCancelado() { ExigirDANFE(*FVorqNFe).ImprimirDANFECancelado(nullptr); }
void TNotasFiscais::ImprimirResumido() { ExigirDANFE(*FVorqNFe).ImprimirDANFEResumido(nullptr); }
void TNotasFiscais::ImprimirPDF() { ExigirDANFE(*FVorqNFe).ImprimirDANFEPDF(nullptr); }
void TNotasFiscais::ImprimirResumidoPDF() { ExigirDANFE(*FVorqNFe).ImprimirDANFEResumidoPDF(nullptr); }

namespace {

// DividirDocumentos on a text, or on the UTF-8 bytes of one: the tags it looks for are ASCII,
// which no other character's UTF-8 bytes hold, so both cut at the same characters.
QString Marca(const char* s, const QString&) { return QString::fromLatin1(s); }
QByteArray Marca(const char* s, const QByteArray&) { return QByteArray(s); }
char16_t Unidade(const QString& t, qsizetype i) { return t.at(i).unicode(); }
char16_t Unidade(const QByteArray& t, qsizetype i) { return uchar(t.at(i)); }

// Where tag first is in t from de on, before ate (-1: not there).
qsizetype Procurar(const QString& t, const QString& tag, qsizetype de, qsizetype ate)
{
    const qsizetype i = QStringView(t).first(qMin(t.size(), ate + tag.size() - 1)).indexOf(tag, de);
    return i < ate ? i : -1;
}
// The bytes' search looks at 16 places at once for the tag's first two characters and its last
// (markup and the name's first letter: a note's other tags seldom hold all three there), and
// compares the rest only where all three are: a file of notes is gone through in a few passes of
// this.
qsizetype Procurar(const QByteArray& t, const QByteArray& tag, qsizetype de, qsizetype ate)
{
    const char* p = t.constData();
    const qsizetype m = tag.size();
    const qsizetype fim = qMin(t.size(), ate + m - 1); // the tag ends by fim
    if (fim - de < m) // (the tags are of two characters or more)
        return -1;
    qsizetype i = de;
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i primeiro = _mm_set1_epi8(tag.at(0)), segundo = _mm_set1_epi8(tag.at(1)),
                  ultimo = _mm_set1_epi8(tag.at(m - 1));
    for (; i + m - 1 + 16 <= fim; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + m - 1));
        unsigned ambos = unsigned(_mm_movemask_epi8(_mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi8(a, primeiro), _mm_cmpeq_epi8(s, segundo)), _mm_cmpeq_epi8(b, ultimo))));
        for (; ambos != 0; ambos &= ambos - 1) {
            const qsizetype k = i + qCountTrailingZeroBits(ambos);
            if (std::memcmp(p + k + 1, tag.constData() + 1, size_t(m - 2)) == 0)
                return k;
        }
    }
#endif
    for (; i + m <= fim; ++i)
        if (p[i] == tag.at(0) && std::memcmp(p + i, tag.constData(), size_t(m)) == 0)
            return i;
    return -1;
}
constexpr qsizetype kFim = std::numeric_limits<qsizetype>::max() / 2;

// The length of the blank at i, 0 when the character there is none (blank as QChar::isSpace
// says): one unit of a text; of valid UTF-8 bytes, the whole character's.
qsizetype BrancoEm(const QString& t, qsizetype i) { return t.at(i).isSpace() ? 1 : 0; }
qsizetype BrancoEm(const QByteArray& t, qsizetype i)
{
    const uchar c = uchar(t.at(i));
    if (c < 0x80)
        return c == ' ' || (c >= '\t' && c <= '\r') ? 1 : 0;
    const qsizetype n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (n == 4 || i + n > t.size())
        return 0; // (every blank is in the 16-bit range)
    char32_t cp = c & (n == 3 ? 0x0F : 0x1F);
    for (qsizetype k = 1; k < n; ++k)
        cp = (cp << 6) | (uchar(t.at(i + k)) & 0x3F);
    return QChar(char16_t(cp)).isSpace() ? n : 0;
}

// The first "<?...?>" taken out, as RemoverDeclaracaoXml takes it. In bytes, by its '?', which a
// note's text seldom holds but there.
QString SemDeclaracao(const QString& t) { return VorqUtil::RemoverDeclaracaoXml(t); }
QByteArray SemDeclaracao(const QByteArray& t)
{
    const QByteArrayView v(t);
    qsizetype i = -1, j = -1;
    for (qsizetype q = v.indexOf('?'); q >= 0 && j < 0; q = v.indexOf('?', q + 1)) {
        if (i < 0 && q > 0 && v[q - 1] == '<')
            i = q - 1;
        if (i >= 0 && q >= i && q + 1 < v.size() && v[q + 1] == '>')
            j = q;
    }
    if (j < 0)
        return t;
    QByteArray r = t;
    return r.remove(i, j + 2 - i);
}

template <class S>
QList<S> Dividir(const S& AXML)
{
    QList<S> r;
    qsizetype inicio = 0;
    while (inicio < AXML.size() && BrancoEm(AXML, inicio) > 0)
        inicio += BrancoEm(AXML, inicio);
    const S texto = AXML.mid(inicio, 5) == Marca("<?xml", AXML) ? SemDeclaracao(AXML) : AXML;
    // The first element that opens in what is left decides where its document ends: a bare NF-e
    // at its "</NFe>", a processed one at its wrapper's end. A bare NF-e followed by an nfeProc
    // are two notes. What is left is read from a position that only moves on, and each search
    // remembers what it found beyond it, so a file of many documents is read once, not once per
    // document; a wrapper is looked for only before the NF-e that opens next, and whether an
    // "</NFe>" is left is told by the last one, looked for from the end.
    struct Busca {
        S tag;
        bool abertura; // an element that opens: the name followed by '>', '/' or a blank
        qsizetype achado = -1; // found from de on (-1: none)
        qsizetype de = std::numeric_limits<qsizetype>::max(); // not searched yet
        // The first from pos on, before ate.
        qsizetype Entre(const S& t, qsizetype pos, qsizetype ate)
        {
            for (qsizetype i = Procurar(t, tag, pos, ate); i >= 0; i = Procurar(t, tag, i + 1, ate)) {
                const qsizetype d = i + tag.size();
                if (!abertura || d >= t.size() || Unidade(t, d) == '>' || Unidade(t, d) == '/' || BrancoEm(t, d) > 0)
                    return i;
            }
            return -1;
        }
        qsizetype Desde(const S& t, qsizetype pos)
        {
            if (de <= pos && (achado == -1 || achado >= pos))
                return achado; // nothing between where it looked from and what it found
            achado = Entre(t, pos, kFim);
            de = pos;
            return achado;
        }
    };
    Busca fimNFe{Marca("</NFe>", texto), false};
    Busca nfe{Marca("<NFe", texto), true};
    struct Envelope {
        Busca abre, fecha;
    };
    Envelope envelopes[] = {{{Marca("<nfeProc", texto), true}, {Marca("</nfeProc>", texto), false}},
                            {{Marca("<procNFe", texto), true}, {Marca("</procNFe>", texto), false}}};
    const qsizetype ultimoFimNFe = texto.lastIndexOf(fimNFe.tag);
    qsizetype resto = 0;
    while (ultimoFimNFe >= resto) {
        Busca* fim = &fimNFe;
        qsizetype primeiro = nfe.Desde(texto, resto);
        for (Envelope& e : envelopes) {
            // (only one that opens before the NF-e counts)
            const qsizetype i = primeiro < 0 ? e.abre.Desde(texto, resto) : e.abre.Entre(texto, resto, primeiro);
            if (i >= 0 && (primeiro < 0 || i < primeiro) && e.fecha.Desde(texto, i) >= 0) {
                primeiro = i;
                fim = &e.fecha;
            }
        }
        qsizetype f = fim->Desde(texto, qMax(primeiro, resto));
        if (f < 0)
            f = fim->Desde(texto, resto);
        const qsizetype p = f + fim->tag.size();
        r << texto.mid(resto, p - resto);
        resto = p;
        while (resto < texto.size() && BrancoEm(texto, resto) > 0)
            resto += BrancoEm(texto, resto);
    }
    return r;
}

} // namespace

QStringList TNotasFiscais::DividirDocumentos(const QString& AXMLString) { return Dividir(AXMLString); }

QList<QByteArray> TNotasFiscais::DocumentosDoArquivo(const QByteArray& Dados)
{
    QList<QByteArray> r;
    static const QByteArray marca("\xEF\xBB\xBF");
    const bool utf16 = Dados.startsWith("\xFF\xFE") || Dados.startsWith("\xFE\xFF");
    if (!Dados.startsWith(marca) && (utf16 || !VorqUtil::DocumentoEhUTF8(Dados))) {
        for (const QString& doc : DividirDocumentos(VorqUtil::DecodificarDocumento(Dados)))
            r << VorqUtil::RemoverDeclaracaoXml(doc).toUtf8();
        return r;
    }
    // Checked as DecodificarDocumento checks it, the mark dropped; its decoding drops a second
    // mark too.
    QByteArray bytes = VorqUtil::DocumentoEmUTF8(Dados);
    if (bytes.startsWith(marca))
        bytes.remove(0, marca.size());
    for (const QByteArray& doc : Dividir(bytes))
        r << SemDeclaracao(doc);
    return r;
}

bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFe)
{
    for (const QString& doc : DividirDocumentos(AXMLString)) {
        NotaFiscal& n = Add();
        try {
            n.LerXML(doc.toUtf8());
            if (const QString recusa = RecusaDeOutraEmpresa(n); !recusa.isEmpty())
                throw ENotaDeOutraEmpresa(recusa);
        } catch (...) {
            FItens.pop_back();
            throw;
        }
        if (AGerarNFe)
            n.GerarXML();
    }
    return Count() > 0;
}

NotaFiscal& TNotasFiscais::LerVerificada(const QByteArray& AXML)
{
    const TDocumentoFiscal doc(AXML);
    if (doc.ElementoAssinado() != QLatin1String("infNFe"))
        throw EVorqNFeException(QStringLiteral("O documento não é uma NF-e: o elemento raiz é <%1>").arg(doc.Raiz()));
    const QString erro = FVorqNFe->VerificarDocumento(doc);
    if (!erro.isEmpty())
        throw EVorqNFeException(erro);
    NotaFiscal& n = AdicionarDocumento(doc);
    // The protocol a document carries is its claim: it must at least be this note's (the key and
    // digest of the checked tree, as the door took them).
    if (doc.ComProtocolo()) {
        TVinculoNFe v;
        v.Chave = doc.Chave();
        v.Digest = doc.Resumo();
        v.ComProtocolo = true;
        if (const QString outro = ConferirVinculo(v, doc.ProtocoloChave(), doc.ProtocoloResumo()); !outro.isEmpty()) {
            FItens.pop_back();
            throw EVorqNFeException(outro);
        }
    }
    n.FVerificada = true;
    return n;
}

NotaFiscal& TNotasFiscais::AdicionarVerificada(const QByteArray& AXML)
{
    NotaFiscal& n = LerVerificada(AXML);
    if (const QString recusa = RecusaDeOutraEmpresa(n); !recusa.isEmpty()) {
        FItens.pop_back();
        throw ENotaDeOutraEmpresa(recusa);
    }
    return n;
}

void TNotasFiscais::CarregarVerificado(const QString& CaminhoArquivo)
{
    // A file of notes holds a few; anything far larger is not read at all.
    QByteArray dados;
    switch (zel::sys::readRegularFile(CaminhoArquivo, kBytesArquivoDeDocumentos, dados)) {
    case zel::sys::LeituraArquivo::Lido:
        break;
    case zel::sys::LeituraArquivo::Grande:
        throw EVorqNFeException(QStringLiteral("O arquivo %1 é grande demais para ser um XML de NF-e.").arg(CaminhoArquivo));
    case zel::sys::LeituraArquivo::NaoAbriu:
    case zel::sys::LeituraArquivo::NaoEhComum:
        throw EVorqNFeException(QStringLiteral("Não foi possível abrir o arquivo: ") + CaminhoArquivo);
    }
    if (EhArquivoTXT(dados))
        throw EVorqNFeException(QStringLiteral("O arquivo %1 está no leiaute TXT, que não tem assinatura digital: use "
                                               "o XML assinado da nota.")
                                    .arg(CaminhoArquivo));
    const int antes = Count();
    try {
        for (const QString& doc : DividirDocumentos(VorqUtil::DecodificarDocumento(dados))) {
            NotaFiscal& n = LerVerificada(VorqUtil::RemoverDeclaracaoXml(doc).toUtf8());
            n.NomeArq = CaminhoArquivo;
        }
    } catch (const EVorqDFeException& e) {
        while (Count() > antes)
            FItens.pop_back();
        throw EVorqNFeException(QStringLiteral("O XML %1 não pode ser usado: não confere com a sua assinatura digital "
                                               "ou com o seu protocolo de autorização.\r")
                                    .arg(QFileInfo(CaminhoArquivo).fileName()) +
                                e.Message());
    }
    if (Count() == antes)
        throw EVorqNFeException(QStringLiteral("O arquivo %1 não traz nenhuma NF-e.").arg(CaminhoArquivo));
    // Notes that hold, but of another company: refused for that, not for their signature.
    for (int i = antes; i < Count(); ++i)
        if (const QString recusa = RecusaDeOutraEmpresa(Items(i)); !recusa.isEmpty()) {
            while (Count() > antes)
                FItens.pop_back();
            throw ENotaDeOutraEmpresa(recusa);
        }
}

NotaFiscal& TNotasFiscais::AdicionarDocumento(const TDocumentoFiscal& Documento)
{
    NotaFiscal& n = Add();
    QString erro;
    try {
        n.LerDocumento(Documento);
        erro = LeituraDiferente(n.NFe(), Documento);
    } catch (...) {
        FItens.pop_back();
        throw;
    }
    if (!erro.isEmpty()) {
        FItens.pop_back();
        throw EVorqNFeException(erro);
    }
    return n;
}

QString TNotasFiscais::RecusaDeOutraEmpresa(const NotaFiscal& Nota) const
{
    return CNPJEmpresa.isEmpty() ? QString() : RecusaNotaDeOutraEmpresa(Nota.NFe(), CNPJEmpresa);
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe)
{
    // Read no further than a file of a few notes; each note then keeps to the bounds of one.
    const QByteArray dados = LerArquivoLimitado(CaminhoArquivo, kBytesArquivoDeDocumentos);
    const int antes = Count();
    const bool r = EhArquivoTXT(dados) ? LoadFromTXT(dados)
                                       : LoadFromString(VorqUtil::DecodificarDocumento(dados), AGerarNFe);
    if (r)
        for (int i = antes; i < Count(); ++i)
            Items(i).NomeArq = CaminhoArquivo;
    return r;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe)
{
    if (!AStream.isOpen())
        AStream.open(QIODevice::ReadOnly);
    AStream.seek(0);
    const QByteArray dados = AStream.read(kBytesArquivoDeDocumentos + 1);
    if (dados.size() > kBytesArquivoDeDocumentos)
        throw EVorqNFeException(QStringLiteral("Erro: Os dados têm mais de %1 KB, o limite de um arquivo de documentos "
                                               "fiscais")
                                    .arg(kBytesArquivoDeDocumentos / 1024));
    return LoadFromString(VorqUtil::DecodificarDocumento(dados), AGerarNFe);
}

bool TNotasFiscais::GravarXML(const QString& PathNomeArquivo)
{
    const QString nome = NomeDe(PathNomeArquivo);
    const QString pasta = PastaDe(PathNomeArquivo);
    for (auto& n : FItens)
        if (!n->GravarXML(nome, pasta))
            return false;
    return true;
}

bool TNotasFiscais::LoadFromTXT(const QByteArray& Dados)
{
    // The whole file is decoded first, so a bad byte is named by its line in the file.
    const auto modelo = std::make_unique<TNFe>();
    TNFeRTXT leitor(*modelo);
    leitor.CarregarConteudo(Dados);
    const QStringList linhas = leitor.ConteudoArquivo;

    // Each A record starts one note; a file written by GravarTXT holds one per note (the reader
    // alone would pour them all into one model). Header lines between notes read nothing.
    QList<qsizetype> inicios;
    for (qsizetype i = 1; i < linhas.size(); ++i)
        if (linhas[i].startsWith(QLatin1String("A|")))
            inicios.append(i);
    if (inicios.isEmpty())
        throw EVorqNFeException(QStringLiteral("Arquivo TXT sem nota: nenhum registro A."));

    // All or nothing: a note that cannot be read takes back the ones this file added.
    const size_t antes = FItens.size();
    try {
        for (qsizetype k = 0; k < inicios.size(); ++k) {
            const qsizetype ini = inicios[k];
            const qsizetype fim = k + 1 < inicios.size() ? inicios[k + 1] : linhas.size();
            NotaFiscal& n = Add();
            TNFeRTXT r(n.NFe());
            r.ConteudoArquivo = QStringList{linhas[0]} + linhas.mid(ini, fim - ini);
            r.LinhasAntesDoRegistroA = ini - 1;
            if (!r.LerTxt())
                throw EVorqNFeException(
                    QStringLiteral("Versão do arquivo TXT não suportada na linha %1: use 1.10, 2.00 ou 3.10.")
                        .arg(ini + 1));
            if (const QString recusa = RecusaDeOutraEmpresa(n); !recusa.isEmpty())
                throw ENotaDeOutraEmpresa(recusa);
            // A note read from TXT has no XML of its own: its XML is the one its model gives.
            n.GerarXML();
        }
    } catch (...) {
        FItens.resize(antes);
        throw;
    }
    return Count() > 0;
}

bool TNotasFiscais::GravarTXT(const QString& PathNomeArquivo)
{
    if (FItens.empty())
        return false;
    QString texto = QStringLiteral("NOTA FISCAL|") + QString::number(Count()) + QStringLiteral("\r\n");
    for (auto& n : FItens) {
        const QString txt = n->GerarTXT();
        ExigirTXT(txt, n->NFe());
        texto += txt;
        if (!txt.endsWith(QLatin1Char('\n')))
            texto += QStringLiteral("\r\n");
    }
    const QString caminho = !PathNomeArquivo.isEmpty()
                                ? PathNomeArquivo
                                : VorqUtil::IncluirBarraFinal(Configuracoes().Arquivos().PathSalvar()) +
                                      QStringLiteral("NFe.TXT");
    if (!GravarTextoUtf8(caminho, texto))
        throw EVorqNFeException(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
    return true;
}

} // namespace vorq
