#include "nfe_services/danfe/vorq_nfe_danfe_rl.h"

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "nfe_model/nfe.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/mensagens.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/danfe/danfe_evento_rl.h"
#include "nfe_services/danfe/danfe_rl_retrato.h"
#include "nfe_services/danfe/danfe_rl_simplificado.h"
#include "nfe_services/vorq_nfe.h"
#include "platform/report/documento.h"
#include "platform/report/relatorio.h"
#include "platform/sys/arquivo_em_gravacao.h"

#include <QFileInfo>
#include <QList>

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

QString ChaveNotaParaArquivo(const TNFe& NFe) { return vorq::FiltrarChave(semPrefixo(NFe.infNFe.ID, QStringLiteral("NFe"))); }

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
    if (NFe && RegistroEPEC && NFe->Ide.tpEmis == teDPEC && NFe->procNFe.nProt.trimmed().isEmpty())
        F.FProtocoloNFe = RegistroEPEC(*NFe);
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
    // The folders made on the way are their owner's alone, as the DANFE (the customer's name and
    // address) written in them is.
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!zel::sys::criarPastaPrivada(pasta))
        throw EVorqNFeException(QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta +
                                QStringLiteral(" não pode ser criado"));
    return caminho;
}

namespace {

TVorqNFeDANFeRL::TSaidaImpressao& saidaImpressao()
{
    static TVorqNFeDANFeRL::TSaidaImpressao saida;
    return saida;
}

// The engine's failures reach the caller as the component's exception, with the same text.
template <class F>
void comErroDoComponente(F&& f)
{
    try {
        f();
    } catch (const zel::report::ErroRelatorio& e) {
        throw EVorqNFeException(e.texto());
    }
}

// One note's layout form and its report; the report reads the form while it is laid out.
struct TDANFeMontado {
    std::unique_ptr<TfrlDANFeRL> Form;
    std::unique_ptr<zel::report::Relatorio> Relatorio;
};

} // namespace

static TDANFeMontado montarDANFE(const TVorqNFeDANFeRL& d, const TNFe& NFe, bool PDF)
{
    TDANFeMontado m;
    if (d.Layout() == TLayoutDANFe::Simplificado) {
        auto f = std::make_unique<TfrlDANFeRLSimplificado>();
        d.CopiarOpcoes(*f, &NFe);
        f->FDANFe = &d;
        f->vAuxDiferencaPDF = PDF ? 10 : 0;
        m.Relatorio = f->MontarRelatorio();
        m.Form = std::move(f);
    } else {
        std::unique_ptr<TfrlDANFeRLRetrato> f;
        if (d.Layout() == TLayoutDANFe::Paisagem)
            f = std::make_unique<TfrlDANFeRLPaisagem>();
        else
            f = std::make_unique<TfrlDANFeRLRetrato>();
        d.CopiarOpcoes(*f, &NFe);
        f->FDANFe = &d;
        f->vAuxDiferencaPDF = PDF ? 10 : 0;
        m.Relatorio = f->MontarRelatorio();
        m.Form = std::move(f);
    }
    return m;
}

void TVorqNFeDANFeRL::InstalarSaidaImpressao(TSaidaImpressao Saida) { saidaImpressao() = std::move(Saida); }

void TVorqNFeDANFeRL::SavePDF(const TNFe& NFe, const QString& AFile) const
{
    const QString arquivo = PrepararArquivoPDF(AFile);
    comErroDoComponente([&] {
        TDANFeMontado m = montarDANFE(*this, NFe, true);
        auto& rel = m.Relatorio;
        const QString numero = VorqUtil::FormatarNumero(NFe.Ide.nNF, QStringLiteral("000,000,000"), QLatin1Char(','),
                                                        QLatin1Char('.'));
        rel->info.titulo = QStringLiteral("DANFE - Nota fiscal nº ") + numero;
        rel->info.palavrasChave = QStringLiteral("Número:") + numero + QStringLiteral("; Data de emissão: ") +
                                  NFe.Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; Destinatário: ") +
                                  NFe.Dest.xNome + QStringLiteral("; CNPJ: ") + NFe.Dest.CNPJCPF +
                                  QStringLiteral("; Valor total: ") +
                                  VorqUtil::FormatarFloatBR(NFe.Total.ICMSTot.vNF, QStringLiteral("###,###,###,###,##0.00"));
        zel::report::salvaPdf(zel::report::renderiza(*rel), arquivo);
    });
}

void TVorqNFeDANFeRL::ImprimirDANFEPDF(TNFe* NFe)
{
    for (const TArquivoNota& a : ArquivosDANFEPDF(NFe))
        SavePDF(*a.NFe, a.Arquivo);
}

void TVorqNFeDANFeRL::ImprimirDANFE(TNFe* NFe)
{
    std::vector<const TNFe*> notas;
    if (NFe)
        notas.push_back(NFe);
    else if (VorqNFe())
        for (int i = 0; i < VorqNFe()->NotasFiscais().Count(); ++i)
            notas.push_back(&VorqNFe()->NotasFiscais().Items(i).NFe());
    if (notas.empty())
        return;
    if (!saidaImpressao())
        throw EVorqNFeException(QStringLiteral("Impressora não disponível neste programa."));
    // Every note in one job: one preview or one spooled document, pages numbered per note.
    std::vector<TDANFeMontado> montados;
    QList<zel::report::Relatorio*> lista;
    comErroDoComponente([&] {
        for (const TNFe* n : notas) {
            montados.push_back(montarDANFE(*this, *n, false));
            lista.append(montados.back().Relatorio.get());
        }
        saidaImpressao()(zel::report::renderiza(lista), MostrarPreview, Impressora, NumCopias < 1 ? 1 : NumCopias);
    });
}

namespace {

// The note of an event: the first loaded note whose key is the event's.
const TNFe* notaDoEvento(TVorqNFe& c, const QString& chave)
{
    for (int i = 0; i < c.NotasFiscais().Count(); ++i) {
        const TNFe& n = c.NotasFiscais().Items(i).NFe();
        if (vorq::FiltrarChave(n.infNFe.ID) == vorq::FiltrarChave(chave))
            return &n;
    }
    return nullptr;
}

} // namespace

void TVorqNFeDANFeRL::ImprimirEVENTO(TNFe*)
{
    if (!VorqNFe())
        return;
    if (!saidaImpressao())
        throw EVorqNFeException(QStringLiteral("Impressora não disponível neste programa."));
    TEventoNFe& ev = VorqNFe()->EventoNFe();
    TDANFeEventoOpcoes o{Logo, int(FFonte.Nome), FFonte.Negrito, MargemSuperior, MargemInferior, MargemEsquerda,
                         MargemDireita, MarcadAgua};
    comErroDoComponente([&] {
        for (int i = 0; i < ev.Evento.Count(); ++i) {
            const TInfEventoCollectionItem& item = ev.Evento.Items(i);
            const TDANFeEventoTextos t =
                TextosEvento(item, notaDoEvento(*VorqNFe(), item.InfEvento.chNFe), Sistema, Usuario);
            auto rel = MontarRelatorioEvento(t, o);
            saidaImpressao()(zel::report::renderiza(*rel), MostrarPreview, Impressora, NumCopias < 1 ? 1 : NumCopias);
        }
    });
}

void TVorqNFeDANFeRL::ImprimirEVENTOPDF(TNFe*)
{
    if (!VorqNFe())
        return;
    TEventoNFe& ev = VorqNFe()->EventoNFe();
    const QStringList arquivos = ArquivosEventoPDF();
    TDANFeEventoOpcoes o{Logo, int(FFonte.Nome), FFonte.Negrito, MargemSuperior, MargemInferior, MargemEsquerda,
                         MargemDireita, MarcadAgua};
    for (int i = 0; i < ev.Evento.Count(); ++i) {
        const QString arquivo = PrepararArquivoPDF(arquivos[i]);
        const TInfEventoCollectionItem& item = ev.Evento.Items(i);
        const TDANFeEventoTextos t = TextosEvento(item, notaDoEvento(*VorqNFe(), item.InfEvento.chNFe), Sistema, Usuario);
        comErroDoComponente([&] {
            auto rel = MontarRelatorioEvento(t, o);
            zel::report::salvaPdf(zel::report::renderiza(*rel), arquivo);
        });
    }
}

void TVorqNFeDANFeRL::ImprimirINUTILIZACAO(TNFe*)
{
    if (!VorqNFe())
        return;
    if (!saidaImpressao())
        throw EVorqNFeException(QStringLiteral("Impressora não disponível neste programa."));
    const TDANFeInutilizacaoTextos t = TextosInutilizacao(VorqNFe()->InutNFe(), Sistema, Usuario, LinhaCredito);
    comErroDoComponente([&] {
        auto rel = MontarRelatorioInutilizacao(t);
        saidaImpressao()(zel::report::renderiza(*rel), MostrarPreview, Impressora, NumCopias < 1 ? 1 : NumCopias);
    });
}

void TVorqNFeDANFeRL::ImprimirINUTILIZACAOPDF(TNFe*)
{
    if (!VorqNFe())
        return;
    const QString arquivo = PrepararArquivoPDF(ArquivoInutilizacaoPDF());
    const TDANFeInutilizacaoTextos t = TextosInutilizacao(VorqNFe()->InutNFe(), Sistema, Usuario, LinhaCredito);
    comErroDoComponente([&] {
        auto rel = MontarRelatorioInutilizacao(t);
        zel::report::salvaPdf(zel::report::renderiza(*rel), arquivo);
    });
}

} // namespace vorq
