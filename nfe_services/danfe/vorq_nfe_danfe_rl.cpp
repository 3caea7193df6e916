#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"

#include "fiscal_toolkit/util/vorq_util.h"
#include "nfe_model/nfe.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vorq {

namespace {

// The identifier without its first prefix (case ignored).
QString semPrefixo(const QString& Id, const QString& Prefixo)
{
    QString r = Id;
    const qsizetype p = r.indexOf(Prefixo, 0, Qt::CaseInsensitive);
    if (p >= 0)
        r.remove(p, Prefixo.size());
    return r;
}

// Names built from documents keep only the characters their identifiers have, so a file name
// can never leave the PDF folder.
QString somenteAlfanumericos(const QString& s)
{
    QString r;
    for (QChar c : s)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            r += c;
    return r;
}

} // namespace

QString ChaveNotaParaArquivo(const TNFe& NFe) { return VorqUtil::SomenteDigitos(semPrefixo(NFe.infNFe.ID, QStringLiteral("NFe"))); }

TVorqNFeDANFeRL::TVorqNFeDANFeRL()
{
    MargemInferior = MargemSuperior = MargemEsquerda = MargemDireita = 0.7;
    CasasDecimais().Set_qCom(4);
    CasasDecimais().Set_vUnCom(4);
    FTipoDANFE = tiRetrato;
    ProdutosPorPagina = 0;
}

void TVorqNFeDANFeRL::SetExibirEAN(bool Value) { FExibirEAN = FTipoDANFE == tiRetrato ? false : Value; }

void TVorqNFeDANFeRL::SetTipoDANFE(TdcTipoImpressao Value)
{
    if (Value == tiRetrato)
        FExibirEAN = false;
    FTipoDANFE = Value;
}

TLayoutDANFe TVorqNFeDANFeRL::Layout() const
{
    switch (FTipoDANFE) {
    case tiPaisagem: return TLayoutDANFe::Paisagem;
    case tiSimplificado: return TLayoutDANFe::Simplificado;
    default: return TLayoutDANFe::Retrato;
    }
}

void TVorqNFeDANFeRL::CopiarOpcoes(TfrlDANFeRL& F, const TNFe* NFe) const
{
    F.FNFe = NFe;
    F.FLogo = Logo;
    F.FMarcaDagua = MarcadAgua;
    F.FLarguraCodProd = LarguraCodProd;
    F.FEmail = Email;
    F.FResumoCanhoto = ExibirResumoCanhoto;
    F.FFax = Fax;
    F.FNumCopias = NumCopias;
    F.FSistema = Sistema;
    F.FSite = Site;
    F.FUsuario = Usuario;
    F.FPosCanhoto = PosCanhoto;
    F.FFormularioContinuo = FormularioContinuo;
    F.FExpandirLogoMarca = ExpandirLogoMarca;
    F.FMostrarPreview = MostrarPreview;
    F.FMostrarStatus = MostrarStatus;
    F.FNomeFonte = FFonte.Nome;
    F.FNegrito = FFonte.Negrito;
    F.FMargemSuperior = MargemSuperior;
    F.FMargemInferior = MargemInferior;
    F.FMargemEsquerda = MargemEsquerda;
    F.FMargemDireita = MargemDireita;
    F.FCasasDecimaisqCom = CasasDecimais().qCom();
    F.FCasasDecimaisvUnCom = CasasDecimais().vUnCom();
    F.FProdutosPorPagina = ProdutosPorPagina;
    F.FImpressora = Impressora;
    F.FTamanhoFonte_RazaoSocial = FFonte.TamanhoFonte_RazaoSocial;
    F.FExibirEAN = FExibirEAN;
    F.FProtocoloNFe = ProtocoloNFe;
    F.FResumoCanhoto_Texto = ExibirResumoCanhoto_Texto;
    F.FNFeCancelada = NFeCancelada;
    F.FImprimirDetalhamentoEspecifico = ImprimirDetalhamentoEspecifico;
    F.FImprimirDescPorc = ImprimirDescPorc;
    F.fImprimeNomeFantasia = ImprimeNomeFantasia;
    F.fImprimirTotalLiquido = ImprimirTotalLiquido;
    F.FDetVeiculos = DetVeiculos;
    F.FDetMedicamentos = DetMedicamentos;
    F.FDetArmamentos = DetArmamentos;
    F.FDetCombustiveis = DetCombustiveis;
    F.fQuebraLinhaEmDetalhamentoEspecifico = QuebraLinhaEmDetalhamentoEspecifico;
    F.fFormato = CasasDecimais().Formato;
    F.fMask_qCom = CasasDecimais()._Mask_qCom;
    F.fMask_vUnCom = CasasDecimais()._Mask_vUnCom;
    F.fExibeCampoFatura = ExibeCampoFatura;
    F.fMostraDadosISSQN = MostraDadosISSQN;
    F.fAltLinhaComun = AltLinhaComun;
    F.fEspacoEntreProdutos = EspacoEntreProdutos;
    F.fAlternaCoresProdutos = AlternaCoresProdutos;
    F.fCorDestaqueProdutos = CorDestaqueProdutos;
    F.FImprimirDadosDocReferenciados = ImprimirDadosDocReferenciados;
    F.FTamanhoLogoHeigth = TamanhoLogoHeight;
    F.FTamanhoLogoWidth = TamanhoLogoWidth;
    F.FRecuoEndereco = RecuoEndereco;
    F.FRecuoEmpresa = RecuoEmpresa;
    F.FLogoemCima = LogoemCima;
    F.FTamanhoFonteEndereco = TamanhoFonteEndereco;
    F.FRecuoLogo = RecuoLogo;
    F.ExibirBandInforAdicProduto = ExibirBandInforAdicProduto;
}

std::vector<TVorqNFeDANFeRL::TArquivoNota> TVorqNFeDANFeRL::ArquivosDANFEPDF(TNFe* NFe) const
{
    std::vector<TArquivoNota> r;
    if (NFe) {
        r.push_back({NFe, PathPDF() + ChaveNotaParaArquivo(*NFe) + QStringLiteral("-nfe.pdf")});
        return r;
    }
    if (!VorqNFe())
        return r;
    TNotasFiscais& notas = VorqNFe()->NotasFiscais();
    IDANFENFe* danfe = VorqNFe()->DANFE();
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFe& n = notas.Items(i).NFe();
        const QString pasta = danfe ? danfe->PathPDF() : PathPDF();
        r.push_back({&n, pasta + ChaveNotaParaArquivo(n) + QStringLiteral("-nfe.pdf")});
    }
    return r;
}

QStringList TVorqNFeDANFeRL::ArquivosEventoPDF() const
{
    QStringList r;
    if (!VorqNFe())
        return r;
    TEventoNFe& ev = VorqNFe()->EventoNFe();
    IDANFENFe* danfe = VorqNFe()->DANFE();
    const QString pasta = danfe ? danfe->PathPDF() : PathPDF();
    for (int i = 0; i < ev.Evento.Count(); ++i)
        r << pasta + somenteAlfanumericos(semPrefixo(ev.Evento.Items(i).InfEvento.id, QStringLiteral("ID"))) +
                 QStringLiteral("-procEventoNFe.pdf");
    return r;
}

QString TVorqNFeDANFeRL::ArquivoInutilizacaoPDF() const
{
    const QString id = VorqNFe() ? VorqNFe()->InutNFe().ID : QString();
    return VorqUtil::IncluirBarraFinal(PathPDF()) + somenteAlfanumericos(semPrefixo(id, QStringLiteral("ID"))) +
           QStringLiteral("-procInutNFe.pdf");
}

QString TVorqNFeDANFeRL::PrepararArquivoPDF(const QString& AFile)
{
    const QString arquivo = AFile.trimmed();
    if (arquivo.isEmpty())
        throw EVorqNFeException(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    QString caminho = arquivo;
    if (!arquivo.contains(QLatin1Char('/')) && !arquivo.contains(QLatin1Char('\\')))
        caminho = VorqUtil::PastaAplicacao() + arquivo;
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!QDir(pasta).exists()) {
        QDir().mkpath(pasta);
        if (!QDir(pasta).exists())
            throw EVorqNFeException(QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta +
                                    QStringLiteral(" não pode ser criado"));
    }
    return caminho;
}

} // namespace vorq
