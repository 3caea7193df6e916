#include "bank_slips/impressao/vorq_boleto_fc.h"

#include "bank_slips/vorq_banco.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "platform/net/smtp_mailer.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vorq {

using boleto_impressao::BoletoImpresso;

namespace {

// The slips' file, replacing one of that name only once it is whole.
void gravarSlips(const QString& arquivo, const QByteArray& bytes)
{
    try {
        zel::sys::gravarArquivo(arquivo, bytes, zel::sys::Publicacao::Substituir);
    } catch (const zel::sys::ErroGravacao& e) {
        throw EVorqBoleto(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(QDir::toNativeSeparators(arquivo), e.motivo()));
    }
}

QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString valor(double v)
{
    return VorqUtil::FormatarNumero(v, QStringLiteral(",0.00"), QLatin1Char(','), QLatin1Char('.'));
}

QString tipoDocumento(TVorqPessoa p)
{
    switch (p) {
    case pFisica: return QStringLiteral("CPF: ");
    case pJuridica: return QStringLiteral("CNPJ: ");
    default: return QStringLiteral("DOC.: ");
    }
}

// Non-empty parts joined by single blanks.
QString juntar(const QStringList& partes)
{
    QStringList s;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            s << p.trimmed();
    return s.join(QLatin1Char(' '));
}

template <class E>
QString endereco(const E& e)
{
    return e.Logradouro + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento + QStringLiteral(" - ") + e.Bairro +
           QStringLiteral(", ") + e.Cidade + QStringLiteral(" / ") + e.UF + QStringLiteral(" - ") + e.CEP;
}

// The export file: the name as read; one that names only a folder gets the default name there.
QString arquivoExportacao(const TVorqBoletoFCClass& fc, const QString& padrao)
{
    QString arq = fc.NomeArquivo().trimmed();
    if (arq.isEmpty()) {   // no name: the user's data folder (an installed program's may be read-only)
        arq = zel::sys::userDataDir();
        zel::sys::criarPastaPrivada(arq);
    }
    if (arq.isEmpty())
        throw EVorqBoleto(QStringLiteral("NomeArquivo não especificado"));
    const bool pasta = arq.endsWith(QLatin1Char('/')) || arq.endsWith(QLatin1Char('\\')) || QFileInfo(arq).isDir();
    if (!pasta)
        return arq;
    if (padrao.isEmpty())
        throw EVorqBoleto(QStringLiteral("NomeArquivo não especificado"));
    QString d = arq;
    while (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    return d + QLatin1Char('/') + padrao;
}

} // namespace

// --- the printer on the report engine ------------------------------------------------------------

namespace {

// Puts the printer's export settings back whatever happens.
struct GuardaExportacao {
    TVorqBoletoFCFortes& p;
    TVorqBoletoFCFiltro filtro;
    QString nome;
    bool preview, setup;
    QString impressora;
    GuardaExportacao(TVorqBoletoFCFortes& f, TVorqBoletoFCFiltro novo, const QString& arquivo)
        : p(f), filtro(f.Filtro), nome(f.NomeArquivo()), preview(f.MostrarPreview), setup(f.MostrarSetup),
          impressora(f.PrinterName)
    {
        f.Filtro = novo;
        f.setNomeArquivo(arquivo);
        f.MostrarPreview = false;
        f.MostrarSetup = false;
        f.PrinterName.clear();
    }
    ~GuardaExportacao()
    {
        p.Filtro = filtro;
        p.setNomeArquivo(nome);
        p.MostrarPreview = preview;
        p.MostrarSetup = setup;
        p.PrinterName = impressora;
    }
};

// The component's printer when it is this kind.
TVorqBoletoFCFortes& impressora(TVorqBoleto& b)
{
    auto* p = dynamic_cast<TVorqBoletoFCFortes*>(b.VorqBoletoFC());
    if (!p)
        throw EVorqBoleto(QStringLiteral("Nenhum componente \"VorqBoletoFC\" associado"));
    return *p;
}

} // namespace


TVorqBoletoFCFortes::SaidaImpressao& TVorqBoletoFCFortes::Saida()
{
    static SaidaImpressao s;
    return s;
}

QString TVorqBoletoFCFortes::DirLogoLido() const
{
    QString d = DirLogo.trimmed();
    while (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    if (d.isEmpty())
        d = QDir(zel::sys::programDir()).filePath(QStringLiteral("Logos"));
    return d;
}

QString TVorqBoletoFCFortes::ArquivoLogo() const
{
    const int numero = VorqBoleto() ? VorqBoleto()->Banco().Numero() : 0;
    return DirLogoLido() + QLatin1Char('/') + QStringLiteral("%1.bmp").arg(numero, 3, 10, QLatin1Char('0'));
}

void TVorqBoletoFCFortes::CarregaLogo(QImage& PictureLogo, int NumeroBanco) const
{
    if (OnObterLogo) {
        OnObterLogo(PictureLogo, NumeroBanco);
        return;
    }
    const QString arq = DirLogoLido() + QLatin1Char('/') + QStringLiteral("%1.bmp").arg(NumeroBanco, 3, 10, QLatin1Char('0'));
    PictureLogo = QImage();
    if (QFile::exists(arq))
        PictureLogo.load(arq);
}

QString TVorqBoletoFCFortes::TituloImpressao() const
{
    if (!VorqBoleto())
        return QStringLiteral("Boleto");
    TVorqBoleto& b = *VorqBoleto();
    const TVorqCedente& c = b.Cedente();
    return QStringLiteral("Boleto - ") + b.Banco().Nome() + QStringLiteral(" Ag:") + c.Agencia() + QLatin1Char('-') +
           c.AgenciaDigito + QStringLiteral(" Conta:") + c.Conta() + QLatin1Char('-') + c.ContaDigito;
}

QList<BoletoImpresso> TVorqBoletoFCFortes::MontarBoletos() const
{
    QList<BoletoImpresso> saida;
    if (!VorqBoleto())
        return saida;
    TVorqBoleto& bol = *VorqBoleto();
    TVorqBanco& banco = bol.Banco();
    const TVorqCedente& c = bol.Cedente();
    const QString hoje = data(QDate::currentDate());
    QImage logo;
    CarregaLogo(logo, banco.Numero());
    const QString caixa = QStringLiteral("%1").arg(banco.Numero(), 3, 10, QLatin1Char('0')) + QLatin1Char('-') +
                          (banco.Digito() >= 10 ? QStringLiteral("X") : QString::number(banco.Digito()));
    const QString enderecoCedente =
        juntar({c.Logradouro, c.NumeroRes, c.Complemento, c.Bairro, c.Cidade, c.UF, c.CEP});
    const QString linhaCedente = c.Nome + QStringLiteral(" - ") + tipoDocumento(c.TipoInscricao()) + c.CNPJCPF();

    for (int i = 0; i < bol.ListadeBoletos().Count(); ++i) {
        const TVorqTitulo& t = bol.ListadeBoletos()[i];
        BoletoImpresso p;
        p.Logo = logo;
        p.CaixaBanco = caixa;
        p.CodigoBarras = banco.MontarCodigoBarras(t);
        p.LinhaDigitavel = banco.MontarLinhaDigitavel(p.CodigoBarras, t);
        p.LocalPagamento = t.LocalPagamento;
        p.Vencimento = data(t.Vencimento());
        p.LinhaCedente = linhaCedente;
        p.EnderecoCedente = enderecoCedente;
        p.EnderecoCedenteLinha = enderecoCedente;
        p.CodigoCedente = banco.MontarCampoCodigoCedente(t);
        p.DataDocumento = data(t.DataDocumento);
        p.NumeroDocumento = t.NumeroDocumento;
        p.EspecieDoc = t.EspecieDoc;
        p.Aceite = t.Aceite == atSim ? QStringLiteral("S") : QStringLiteral("N");
        p.DataProcessamento = t.DataProcessamento.isValid() ? data(t.DataProcessamento.date()) : hoje;
        p.DataProcessamentoCarne = hoje;
        p.NossoNumero = banco.MontarCampoNossoNumero(t);
        p.UsoBanco = t.UsoBanco;
        p.Carteira = banco.MontarCampoCarteira(t);
        p.EspecieMoeda = t.EspecieMod.trimmed().isEmpty() ? QStringLiteral("R$") : t.EspecieMod;
        p.Valor = t.ValorDocumento == 0 ? QString() : valor(t.ValorDocumento);
        p.ValorSempre = valor(t.ValorDocumento);
        p.Mensagens = t.Mensagem;
        bol.AdicionarMensagensPadroes(t, p.Mensagens);
        const TVorqSacado& s = t.Sacado;
        p.NomeSacado = s.NomeSacado;
        p.EnderecoSacado = endereco(s);
        p.CNPJCPFSacado = s.CNPJCPF;
        const TVorqSacadoAvalista& a = s.SacadoAvalista;
        if (!a.NomeAvalista.isEmpty()) {
            p.Avalista = a.NomeAvalista + QStringLiteral(" - ") + tipoDocumento(a.Pessoa) + QLatin1Char(' ') + a.CNPJCPF;
            p.EnderecoAvalista = endereco(a);
        }
        p.Orientacoes = banco.OrientacoesBanco();
        p.Parcela = QStringLiteral("%1 / %2").arg(t.Parcela(), 3, 10, QLatin1Char('0')).arg(t.TotalParcelas(), 3, 10,
                                                                                             QLatin1Char('0'));
        p.EnderecoSacadoCarne1 = juntar({s.Logradouro, s.Numero, s.Complemento, s.Bairro});
        p.EnderecoSacadoCarne2 = juntar({s.CEP, s.Cidade, s.UF});
        p.CedenteCarne = QStringLiteral("Beneficiário: ") + c.Nome + QStringLiteral(" - ") + enderecoCedente +
                         QLatin1Char(' ') + tipoDocumento(c.TipoInscricao()) + c.CNPJCPF();
        saida << p;
    }
    return saida;
}

zel::report::Documento TVorqBoletoFCFortes::Renderizar() const
{
    const QList<BoletoImpresso> boletos = MontarBoletos();
    std::unique_ptr<zel::report::Relatorio> rel =
        LayOut == lCarne ? boleto_impressao::MontarBoletoCarne(boletos, TituloImpressao())
                         : boleto_impressao::MontarLayoutBoleto(boletos, LayOut == lPadraoEntrega, SoftwareHouse,
                                                                TituloImpressao());
    return zel::report::renderiza(*rel);
}

zel::report::Documento TVorqBoletoFCFortes::Preparar(bool Pdf) const
{
    if (!VorqBoleto())
        throw EVorqBoleto(QStringLiteral("Componente não está associado a VorqBoleto"));
    if (VorqBoleto()->ListadeBoletos().Count() == 0)
        throw EVorqBoleto(QStringLiteral("Lista de Boletos está vazia"));
    if (!Pdf && Filtro == fiNenhum && !Saida())
        throw EVorqBoleto(QStringLiteral("Não há impressora disponível para imprimir os boletos."));
    return Renderizar();
}

void TVorqBoletoFCFortes::Imprimir() { Imprimir(Preparar(Filtro != fiNenhum)); }

void TVorqBoletoFCFortes::Imprimir(const zel::report::Documento& doc)
{
    switch (Filtro) {
    case fiNenhum:
        if (!Saida())
            throw EVorqBoleto(QStringLiteral("Não há impressora disponível para imprimir os boletos."));
        Saida()(doc, MostrarPreview, MostrarSetup, PrinterName, NumCopias());
        break;
    // Slips carry the payers' data: their files are the user's alone.
    case fiPDF:
        gravarSlips(NomeArquivo(), zel::report::pdf(doc));
        arquivoGerado_ = NomeArquivo();
        break;
    case fiHTML:
        gravarSlips(NomeArquivo(), zel::report::html(doc).toUtf8());
        arquivoGerado_ = NomeArquivo();
        break;
    }
}

void TVorqBoletoFCFortes::GerarPDF()
{
    GuardaExportacao g(*this, fiPDF, arquivoExportacao(*this, QStringLiteral("boleto.pdf")));
    Imprimir();
}

void TVorqBoletoFCFortes::GerarPDF(const zel::report::Documento& Documento)
{
    GuardaExportacao g(*this, fiPDF, arquivoExportacao(*this, QStringLiteral("boleto.pdf")));
    Imprimir(Documento);
}

void TVorqBoletoFCFortes::GerarHTML()
{
    GuardaExportacao g(*this, fiHTML, arquivoExportacao(*this, QString()));
    Imprimir();
}

// --- the slip component's printing and mail ---------------------------------------------------------

void TVorqBoleto::Imprimir()
{
    if (!VorqBoletoFC())
        throw EVorqBoleto(QStringLiteral("Nenhum componente \"VorqBoletoFC\" associado"));
    if (Banco().Numero() == 0)
        throw EVorqBoleto(QStringLiteral("Banco não definido, impossivel listar boleto"));
    ChecarDadosObrigatorios();
    impressora(*this).Imprimir();
}

void TVorqBoleto::GerarPDF()
{
    if (!VorqBoletoFC())
        throw EVorqBoleto(QStringLiteral("Nenhum componente \"VorqBoletoFC\" associado"));
    ChecarDadosObrigatorios();
    impressora(*this).GerarPDF();
}

zel::report::Documento TVorqBoleto::MontarImpressao(bool Pdf)
{
    if (!VorqBoletoFC())
        throw EVorqBoleto(QStringLiteral("Nenhum componente \"VorqBoletoFC\" associado"));
    if (!Pdf && Banco().Numero() == 0)
        throw EVorqBoleto(QStringLiteral("Banco não definido, impossivel listar boleto"));
    ChecarDadosObrigatorios();
    return impressora(*this).Preparar(Pdf);
}

void TVorqBoleto::Imprimir(const zel::report::Documento& Documento) { impressora(*this).Imprimir(Documento); }

void TVorqBoleto::GerarPDF(const zel::report::Documento& Documento) { impressora(*this).GerarPDF(Documento); }

void TVorqBoleto::GerarHTML()
{
    if (!VorqBoletoFC())
        throw EVorqBoleto(QStringLiteral("Nenhum componente \"VorqBoletoFC\" associado"));
    ChecarDadosObrigatorios();
    impressora(*this).GerarHTML();
}

void TVorqBoleto::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                              const QStringList& sCC, const QStringList& Anexos)
{
    if (!MAIL)
        throw EVorqBoleto(QStringLiteral("Componente VorqMail não associado"));
    zel::net::SmtpMailer& m = *MAIL;
    m.limpar();
    // addresses split at ";" when there is one, else at ","; quotes around an address dropped
    const QChar sep = sPara.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    for (QString a : sPara.split(sep, Qt::SkipEmptyParts)) {
        a = a.trimmed();
        if (a.size() >= 2 && a.startsWith(QLatin1Char('"')) && a.endsWith(QLatin1Char('"')))
            a = a.mid(1, a.size() - 2).trimmed();
        if (!a.isEmpty())
            m.para << a;
    }
    m.assunto = sAssunto;
    if (!sMensagem.isEmpty()) {
        m.corpo = sMensagem.join(QStringLiteral("\r\n"));
        m.corpoAlternativo = VorqUtil::RemoverTagsHTML(m.corpo);
        m.html = true;
    }
    m.anexos.clear();
    const QString arquivo = arquivoExportacao(impressora(*this), EnviaPDF ? QStringLiteral("boleto.pdf") : QString());
    if (EnviaPDF)
        GerarPDF();
    else
        GerarHTML();
    const QString tipo = EnviaPDF ? QStringLiteral("application/pdf") : QStringLiteral("text/html");
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EVorqBoleto(QStringLiteral("Não foi possível ler o arquivo dos boletos: ") + arquivo);
    m.anexar(QFileInfo(arquivo).fileName(), f.readAll(), tipo);
    for (const QString& cc : sCC)
        if (!cc.trimmed().isEmpty())
            m.copia << cc.trimmed();
    for (const QString& a : Anexos)
        if (!m.anexarArquivo(a))
            throw EVorqBoleto(QStringLiteral("Não foi possível ler o anexo: ") + a);
    if (!m.enviar())
        throw EVorqBoleto(m.ultimoErro());
}

} // namespace vorq
